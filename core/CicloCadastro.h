#pragma once
// The editing cycle shared by every code register: the code register, the
// origins, the situations and the users, and the registers of clients, cash
// registers, bank accounts, the chart of accounts and agreements that follow.
//
// It owns the code field (digits only for an integer code, also after a paste;
// a number out of range is refused with a box), its enter and exit (entering
// drops the unsaved row and proposes the greatest code + 1; leaving opens that
// row, "&Alterar", or begins a new one, "&Incluir"), F3 through the code's
// pop-up menu and the "..." button, the save (an alteration after
// ConfirmaAlteracao, a new row after the check of its required fields, "Falta
// preencher alguns campos!"), the delete (in-use check, ConfirmaExclusao),
// cancel, and the binding of the form's data source on show and its
// unbinding on close. A form gives only hooks.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class DataSource;
class Form;
class PopupMenu;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class QWidget;
class TableRecord;
struct TabelaCodigo;

class CicloCadastro : public QObject {
    Q_OBJECT
public:
    struct Controles {
        QLineEdit* codigo;
        QPushButton* salvar;                 // BuIncluir: "&Incluir" / "&Alterar"
        QPushButton* excluir;
        QAbstractButton* localizar = nullptr;   // the "..." button beside the code, if any
        QAbstractButton* cancelar = nullptr;
        QAbstractButton* fechar = nullptr;
        QWidget* descricao = nullptr;        // where the focus goes after a lookup
    };

    enum class Linha { Nenhuma, Nova, Existente };

    // What a register adds to the cycle; every hook may be left empty.
    struct Ganchos {
        std::function<void()> aoEntrar;         // the code was entered (the row dropped)
        std::function<void()> antesDeAbrir;     // the code is being left with a code
        std::function<void()> novaLinha;        // a new row begun with the code
        std::function<void()> linhaExistente;   // an existing row opened for editing
        std::function<bool()> validar;          // before a save (false: stop, the user was told)
        std::function<void()> antesDeGravar;    // last copies into the row
        std::function<void()> gravar;           // the post (default: post the row)
        std::function<void(Linha)> aposGravar;  // default: close the form
        std::function<void()> semGravar;        // No to the confirmation, nothing edited (default: close)
        std::function<bool()> podeExcluir;      // besides the in-use check
        std::function<void()> remover;          // the delete (default: remove the row)
        std::function<void()> aposExcluir;
    };

    // Binds the code field's handlers, the pop-up menu and the buttons'
    // clicks (each click through the form's error box).
    CicloCadastro(Form* form, const Controles& controles);

    // The register's table and record (the record may change between showings).
    void setTabela(const TabelaCodigo* tabela);
    const TabelaCodigo* tabela() const { return tabela_; }
    void setRegistro(std::function<TableRecord*()> registro) { registro_ = std::move(registro); }
    TableRecord* registro() const { return registro_ ? registro_() : nullptr; }
    // The data source of the form's bound controls.
    void setFonte(DataSource* fonte);
    // The lookup's QuemChamou.
    void setQuemChamou(const QString& nome) { quemChamou_ = nome; }
    // Entering the code proposes the next one (the users register does not).
    void setProporAoEntrar(bool sim) { propor_ = sim; }
    // A required field of a new row and the control that gets the focus when it is empty.
    void obrigatorio(const QString& campo, QWidget* foco) { obrigatorios_.append({campo, foco}); }
    void semObrigatorios() { obrigatorios_.clear(); }
    // The box of a missing field: a plain box (default) or the warning dialog.
    void setAvisoComoDialogo(bool sim) { avisoDialogo_ = sim; }
    // The save button keeps its own caption ("Salvar") instead of "&Incluir" / "&Alterar".
    void setLegendaFixa(bool sim) { legendaFixa_ = sim; }

    Ganchos ganchos;

    // FormShow and FormClose: bind the data source to the record, and let both go.
    void mostrar();
    void fechar();

    void entrar();        // EdCodEnter
    Linha sair();         // EdCodExit
    void salvar();        // BuIncluir
    bool excluir();       // BuExcluir; true when deleted
    void cancelar();      // BuCancelar
    bool localizar();     // F3, "..."; true when a code was chosen and loaded
    void faltaPreencher(QWidget* foco);   // the box of a missing field

    // The code as a number (0 when none), after the checks of sair().
    qint64 codigo() const;
    PopupMenu* menu() const { return menu_; }

    // The refusal of a code beyond the integer column's range.
    static QString MsgCodigoGrande(const QString& codigo);

private:
    void propor(TableRecord& registro);
    bool codigoAceito(const QString& texto);

    struct Obrigatorio {
        QString campo;
        QWidget* foco;
    };

    Form* form_;
    Controles c_;
    const TabelaCodigo* tabela_ = nullptr;
    std::function<TableRecord*()> registro_;
    QPointer<DataSource> fonte_;
    QString quemChamou_;
    bool propor_ = true;
    bool avisoDialogo_ = false;
    bool legendaFixa_ = false;
    QList<Obrigatorio> obrigatorios_;
    PopupMenu* menu_ = nullptr;
};
