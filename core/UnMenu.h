#pragma once
// The main window: a ribbon of pages, the application menu, the left group bar,
// the main picture and the action list whose actions open every other form.

#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>

class Form;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class GroupBar;
class QToolButton;
class QWidget;

class TFrMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrMenu(QWidget* parent = nullptr);
    ~TFrMenu() override;

    void AtualizarBd(bool Forcar);
    void AplicarPermissaoMenu();
    void listaChequeDia();
    void MostraFiguraBD();

    // every action in list order; the users register reads it
    QList<QAction*> ActionList1;
    QAction* acao(const QString& nome) const;
    // whether the action opens something in this build (a later form not yet built: false)
    bool acaoDisponivel(const QString& nome) const;
    QString categoria(const QAction* a) const;

    bool painelRecolhido() const;
    void setPainelRecolhido(bool recolhido);
    // the item of the group bar for an action (nullptr when it has none there)
    QToolButton* itemDoGrupo(const QString& grupo, const QString& acao) const;

    // milliseconds waited after closing the connection (tests set 0)
    static int esperaAoFechar;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    bool AdminTemSenha();
    void montarAcoes();
    void montarFaixa();
    void montarMenuAplicacao();
    void montarPainel();
    void executar(const QString& nome);
    static bool formExiste(const QString& classe);
    // opens a form of the registry modally; false when that form is not in this build
    bool abrirForm(const QString& classe, const std::function<void(Form*)>& antes,
                   const std::function<void(Form*)>& depois);
    void AcAtualizaSistemaExecute();
    void AcAjudaExecute();
    void AcBackupExecute();
    void aplicarHabilitacao();

    QTabWidget* AdvToolBarPager1 = nullptr;
    QMenu* AdvPreviewMenu1 = nullptr;
    QWidget* RzSizePanel1 = nullptr;
    GroupBar* RzGroupBar1 = nullptr;
    QWidget* RzGroupRelatorio = nullptr;
    QToolButton* BotaoPainel = nullptr;   // the panel's hot spot
    QWidget* ConteudoPainel = nullptr;
    QLabel* ImagemPrincipal = nullptr;
    QToolButton* AdvGlowButtonPesquisaJuros = nullptr;
    QToolButton* BuRecuperar = nullptr;
    bool primeiraVez_ = true;
    bool fechando_ = false;
    QHash<QString, bool> concedida_;   // rights of the user, by action name
};

extern TFrMenu* FrMenu;
