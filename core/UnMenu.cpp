/*
 * Builds and runs the main window. The table Acoes gives one QAction per function; the ribbon, the
 * application menu and the left panel are further tables of names bound to those same actions, so
 * a change of an action's enabled state reaches all three. The first time the window is shown it
 * asks for the login, if one is needed, and applies the user's rights. A triggered action goes to
 * executar, which finds its form class by name, presets it and shows it. Closing the window saves
 * the panel state, may remind of the backup and ends the program.
 */
#include "core/UnMenu.h"

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/Formats.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/GroupBar.h"
#include "core/Atualizador.h"
#include "core/RotData.h"
#include "core/U_BlobImage.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "core/UnListarPessoas.h"
#include "core/Usuarios.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

// Points to the main window while it exists: the constructor sets it, the destructor sets it back
// to nullptr.
TFrMenu* FrMenu = nullptr;
// Milliseconds FormClose waits between closing the database and ending the program; 0 or less
// skips the wait.
int TFrMenu::esperaAoFechar = 1000;

namespace {

// One action of the list: name, caption, category, shortcut, and the form it opens.
struct Acao {
    // The key of the whole window: it becomes the QAction's object name, by which acao, executar
    // and the granted rights find the action.
    const char* nome;
    const char* caption;
    const char* categoria;
    const char* atalho;
    const char* form;   // the form class it opens; nullptr: no form
};

// in the order of the action list
const Acao Acoes[] = {
    {"CadClientes", "Clientes", "Cadastro", nullptr, "TFrListaPessoas"},
    {"CadCheques", "Cheques", "Cadastro", "F7", "TFrCheque"},
    {"Configuracao", "Configuração", "Arquivo", nullptr, "TFrConfig"},
    {"RelCheques", "Cheques", "Relatórios", nullptr, "TFrRelCheques"},
    {"RelClientes", "Clientes", "Relatórios", nullptr, "TFrRelClientes"},
    {"RelChequeDia", "Cheques do Dia", "Relatórios", nullptr, "TFrRelCheques"},
    {"AcBackup", "Backup", "Operações", nullptr, "TFrBackup"},
    {"AcRestore", "Restaurar Backup", "Operações", nullptr, "TFrRestaurarBackup"},
    {"AcDefenirSenha", "Defenir Senha", "Operações", nullptr, "TFrCadUsuarios"},
    {"AcRelChequesBanco", "Cheques por Banco", "Relatórios", nullptr, "TFrRelCheques"},
    {"AcRelChequeSit", "Cheques por Situação", "Relatórios", nullptr, "TFrRelChequesSit"},
    {"AcRelChequeCPF", "Cheques por CPF", "Relatórios", nullptr, "TFrRelChequesCPF"},
    {"AcPesChequesRecebidos", "Recebidos", "Pesquisa", nullptr, "TFrPesCheque"},
    {"AcRelChequeOrigem", "Cheques por Origem", "Relatórios", nullptr, "TFrRelChequesOrigem"},
    {"AcDepositar", "Depositar", "Operações", nullptr, "TFrDeposito"},
    {"AcListaOperacoes", "Lista Depósitos", "Relatórios", nullptr, "TFrOperacoes"},
    {"AcGrafico", "Gráficos", "Relatórios", nullptr, "TFrGrafico"},
    {"AcChequeEmitidos", "Cheques Emitidos", "Cadastro", "F8", "TFrChequeEmitido"},
    {"AcRelChequeEmi", "Cheques Emitidos", "Relatórios", nullptr, "TFrRelChequeEmi"},
    {"AcDesBordero", "Borderô Caixa", "Operações", nullptr, "TFrCaixaBordero"},
    {"AcRelChequeCliente", "Cheques por Cliente", "Relatórios", nullptr, "TFrRelChequesCliente"},
    {"AcSair", "Sair", "Operações", nullptr, nullptr},
    {"AcSobre", "Sobre", "Arquivo", nullptr, "TFrSobre"},
    {"AcConfLeitora", "Configura Leitora", "Arquivo", nullptr, "TFrConfLeitor"},
    {"AcPesChequesEmitidos", "Emitidos", "Pesquisa", nullptr, "TFrPesChequeEmitidos"},
    {"AcCadTitulos", "Títulos", "Cadastro", nullptr, "TFrTitulo"},
    {"AcPesTitulos", "Títulos", "Pesquisa", nullptr, "TFrPesTitulo"},
    {"AcAtualizaSistema", "Atualizar Sistema", "Arquivo", nullptr, nullptr},
    {"AcCadCaixa", "Caixa", "Cadastro", nullptr, "TFrMovContas"},
    {"AcAjuda", "Ajuda", "Arquivo", nullptr, nullptr},
    {"AcSincronizar", "Exportar/Importar", "Operações", nullptr, "TFrSincronizar"},
    {"AcPesOperacoes", "Pesquisa", "Pesquisa", nullptr, "TFrPesqOperacoes"},
    {"AcCaixa", "Caixa", "Operações", nullptr, nullptr},
    {"AcRelChequeClienteAberto", "Cheques por Cliente Aberto", "Relatórios", nullptr, "TFrRelChequesClienteAberto"},
    {"AcPesJuro", "Juros", "Pesquisa", nullptr, "TFrPesJuro"},
    {"AcImportarTOLMAR", "Importar/Exportar", "Cadastro", nullptr, nullptr},
    {"AcGerarEtiquetas", "Etiquetas Faturas", "Etiquetas", nullptr, nullptr},
    {"AcCadViagem", "Viagem", "Etiquetas", nullptr, nullptr},
    {"AcConfCarga", "Conferir Carga", "Etiquetas", nullptr, nullptr},
    {"AcFinanceiro", "Financeiro", "Etiquetas", nullptr, nullptr},
    {"AcRelProdutos", "Produtos", "Etiquetas", nullptr, nullptr},
    {"AcListaDevolucao", "Devoluções", "Etiquetas", nullptr, nullptr},
    {"AcComparar", "Pedido/Orçamento", "Etiquetas", nullptr, nullptr},
    {"AcAcompanhamento", "Acompanhamento", "Etiquetas", nullptr, nullptr},
    {"AcPosVenda", "Pós Venda", "Etiquetas", nullptr, nullptr},
    {"AcListaCargas", "Cargas", "Etiquetas", nullptr, nullptr},
    {"AcLancDespesas", "Despesas", "Cadastro", nullptr, "TFrPesLancamentos"},
    {"AcPesquisaChequesTitulos", "Cheque + Título", "Pesquisa", nullptr, "TFrPesChequeTitulos"},
    {"AcExportarImagens", "Exportar Imagens", "Operações", nullptr, "TFrExportarImagens"},
    {"AcCadSituacoes", "Situações", "Cadastro", nullptr, "TFrCadSituacao"},
    {"AcDefinirLimites", "Definir Limites", "Operações", nullptr, "TFrLimites"},
};

// actions that run here without a form
const char* const SemForm[] = {"AcSair", "AcAtualizaSistema", "AcAjuda"};


// Returns a pointer into the static table, valid for the whole run, or nullptr for a name that is
// not in it.
const Acao* definicao(const QString& nome)
{
    for (const Acao& a : Acoes)
        if (nome == QLatin1String(a.nome))
            return &a;
    return nullptr;
}

// A button of a ribbon toolbar: the action's name and, where it differs, its caption.
struct Botao {
    // Has to be a name from Acoes. The one exception is BuRecuperar, which montarFaixa handles
    // before it looks the action up.
    const char* acao;
    // nullptr means the action's own text, and the button then also follows later changes of that
    // text.
    const char* caption;
};

struct Barra {
    const char* titulo;
    std::vector<Botao> botoes;
};

struct Pagina {
    const char* titulo;
    std::vector<Barra> barras;
};

// Built on the first call and shared afterwards. An action may stand in several bars, as AcSair
// does once on each page; each place gets its own button on the one action.
const std::vector<Pagina>& paginas()
{
    static const std::vector<Pagina> p = {
        {"Cadastro",
         {{"Cadastro",
           {{"CadClientes", nullptr}, {"CadCheques", nullptr}, {"AcChequeEmitidos", nullptr},
            {"AcCadTitulos", nullptr}, {"AcCadCaixa", nullptr}, {"AcLancDespesas", nullptr}}},
          {"Pesquisa",
           {{"AcPesChequesRecebidos", nullptr}, {"AcPesChequesEmitidos", nullptr}, {"AcPesTitulos", nullptr},
            {"AcPesJuro", nullptr}, {"AcPesquisaChequesTitulos", nullptr}}},
          {"Operações", {{"AcDepositar", nullptr}, {"AcSair", nullptr}}}}},
        {"Relatórios",
         {{"Geral", {{"RelCheques", nullptr}, {"RelClientes", nullptr}, {"AcGrafico", nullptr}, {"AcRelChequeEmi", nullptr}}},
          {"Cheques Por",
           {{"AcRelChequesBanco", "Banco"}, {"AcRelChequeSit", "Situação"}, {"AcRelChequeCPF", "CPF"},
            {"AcRelChequeOrigem", "Origem"}, {"AcRelChequeCliente", "Cliente"},
            {"AcRelChequeClienteAberto", "Em Aberto"}}},
          {"Sair", {{"AcSair", nullptr}}}}},
        {"Sistema",
         {{"Sistema",
           {{"Configuracao", nullptr}, {"AcBackup", nullptr}, {"AcRestore", nullptr}, {"AcDefenirSenha", "Segurança"},
            {"AcSobre", nullptr}, {"AcConfLeitora", nullptr}, {"AcAtualizaSistema", nullptr}, {"AcAjuda", nullptr},
            {"AcSincronizar", nullptr}, {"AcExportarImagens", nullptr}, {"BuRecuperar", "Recuperar Base"}}},
          {"Sair", {{"AcSair", nullptr}}}}},
    };
    return p;
}

// the application menu: groups of items with their note lines
struct ItemMenu {
    const char* acao;      // nullptr: an item bound to no action
    const char* titulo;    // the item's title when bound to no action
    const char* nota;
};

struct GrupoMenu {
    const char* titulo;
    std::vector<ItemMenu> itens;
};

const std::vector<GrupoMenu>& gruposMenu()
{
    static const std::vector<GrupoMenu> g = {
        {"Arquivo", {{"Configuracao", nullptr, "Configurações do Sistema"}}},
        {"Cadastro",
         {{"CadClientes", nullptr, "Informações complementares de clientes"},
          {"CadCheques", nullptr, "Cadastrar novos e alterar dados de cheques já cadastrados"},
          {"AcChequeEmitidos", nullptr, "Informações de cheques emitidos pela empresa"}}},
        {"Gráficos", {{"AcGrafico", nullptr, "Por situação e intervalo de datas"}}},
        {"Operações",
         {{"AcBackup", nullptr, "Realizar Backup dos Dados"},
          {"AcRestore", nullptr, "Restaura o sistema com os dados que estão no arquivo de backup"},
          {"AcDepositar", nullptr, "Realizar Depósito"},
          {"AcDesBordero", nullptr, "Gera Borderô conforme informações para Caixa"}}},
        {"Pesquisa",
         {{"AcPesChequesRecebidos", nullptr, "Pesquisa com várias opções de filtro"},
          {nullptr, "Depósitos", "Lista depósitos realizados"}}},
        {"Relatórios",
         {{"RelClientes", nullptr, "Informações de clientes cadastrados"},
          {"RelCheques", nullptr, nullptr},
          {nullptr, "Cheques por Banco", nullptr},
          {"AcRelChequeCPF", nullptr, nullptr},
          {"AcRelChequeOrigem", nullptr, nullptr},
          {"AcRelChequeSit", nullptr, nullptr},
          {"AcRelChequeEmi", nullptr, nullptr}}},
        {"Segurança", {{"AcDefenirSenha", nullptr, "Cadastro de usuários e permissões de acesso ao sistema"}}},
    };
    return g;
}

// the groups of the left panel
struct GrupoBarra {
    const char* titulo;
    std::vector<const char*> acoes;
};

// The title Relatórios is compared in montarPainel to fill RzGroupRelatorio, so changing it here
// means changing it there.
const std::vector<GrupoBarra>& gruposBarra()
{
    static const std::vector<GrupoBarra> g = {
        {"Cadastros",
         {"CadClientes", "CadCheques", "Configuracao", "AcChequeEmitidos", "AcCadTitulos", "AcCadCaixa",
          "AcLancDespesas", "AcCadSituacoes"}},
        {"Operações", {"AcDepositar", "AcListaOperacoes", "AcSincronizar", "AcPesOperacoes", "AcDefinirLimites"}},
        {"Pesquisa", {"AcPesChequesRecebidos", "AcPesChequesEmitidos", "AcPesTitulos"}},
        {"Relatórios",
         {"RelCheques", "RelChequeDia", "RelClientes", "AcRelChequesBanco", "AcRelChequeSit", "AcRelChequeCPF",
          "AcRelChequeOrigem", "AcGrafico", "AcRelChequeEmi"}},
    };
    return g;
}

// the built-in picture of the main window
QPixmap figuraPadrao()
{
    QPixmap pm(560, 260);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, 260);
    grad.setColorAt(0, QColor(36, 94, 160));
    grad.setColorAt(1, QColor(18, 52, 98));
    p.setBrush(grad);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(10, 10, 540, 240), 24, 24);
    p.setPen(QColor(255, 255, 255));
    QFont f = p.font();
    f.setPointSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(10, 40, 540, 110), Qt::AlignCenter, QStringLiteral("Cheques VELT"));
    f.setPointSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(10, 150, 540, 60), Qt::AlignCenter, QStringLiteral("Controle de Cheques, Títulos e Caixa"));
    return pm;
}

// a ribbon button's caption in two lines, as the glow buttons wrap it
QString textoDoBotao(const QString& caption)
{
    QString t = caption;
    // Looks for a space from just before the middle: "Atualizar Sistema" has 17 characters, the
    // search starts at 7 and finds the space at 9.
    qsizetype meio = t.indexOf(QLatin1Char(' '), t.size() / 2 - 1);
    // No space from there on: fall back to the last one before it. For "Em Aberto" the search
    // starts at 3, finds none, and takes the space at 2.
    if (meio < 0)
        meio = t.lastIndexOf(QLatin1Char(' '));
    // Up to nine characters stay on one line, so "Em Aberto", with nine, is not split although it
    // has a space; "Sobre" has none and keeps meio at -1.
    if (t.size() > 9 && meio > 0)
        t[meio] = QLatin1Char('\n');
    return t;
}

QIcon iconeAplicacao()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(31, 78, 132));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 30, 30);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // Pixels, not points, so the letter keeps its proportion to the 32-pixel picture whatever the
    // screen's resolution.
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("V"));
    return QIcon(pm);
}

// listaChequeDia separates the two lines of its caption with a carriage return; a button breaks
// the line at a line feed.
QString textoVisivel(const QString& caption)
{
    QString t = caption;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void definirChamada(Form* form, const QString& quemChamou, int tag)
{
    form->QuemChamou = quemChamou;
    if (tag >= 0)
        form->Tag = tag;
}

} // namespace

bool TFrMenu::formExiste(const QString& classe)
{
    return Forms::isRegistered(classe);
}

// Runs one form from start to end: antes presets it before it is shown, depois reads it after it
// closes. Either may be empty. Returns false, with neither of them run, when Forms::get gives no
// form for that class.
bool TFrMenu::abrirForm(const QString& classe, const std::function<void(Form*)>& antes,
                        const std::function<void(Form*)>& depois)
{
    Form* f = Forms::get(classe);
    if (!f)
        return false;
    if (antes)
        antes(f);
    // The lambda holds depois by reference and FormShow reads the login's result right after
    // abrirForm, so the callback has to run before showModal returns.
    Forms::showModal(*f, [&](Form& fechado) {
        if (depois)
            depois(&fechado);
    });
    return true;
}

TFrMenu::TFrMenu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrMenu"));
    setWindowTitle(QStringLiteral("Controle de Cheques VELT"));
    // The order matters: the other three steps look their actions up with acao, and the
    // application menu is placed in the corner of the pager that montarFaixa makes.
    montarAcoes();
    montarFaixa();
    montarMenuAplicacao();
    montarPainel();
    statusBar()->setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("PainelStatus%1").arg(i + 1));
        statusBar()->addWidget(l, 1);
    }
    FrMenu = this;
    FormCreate();
}

TFrMenu::~TFrMenu()
{
    // Another window may have taken the pointer over; then it is left alone.
    if (FrMenu == this)
        FrMenu = nullptr;
}

void TFrMenu::montarAcoes()
{
    for (const Acao& a : Acoes) {
        auto* act = new QAction(QString::fromUtf8(a.caption), this);
        act->setObjectName(QString::fromLatin1(a.nome));
        act->setProperty("Category", QString::fromUtf8(a.categoria));
        if (a.atalho) {
            // A shortcut works only when its action is attached to a widget, so the window itself
            // takes the actions that have a key, whatever page of the ribbon is open.
            act->setShortcut(QKeySequence(QString::fromLatin1(a.atalho)));
            act->setShortcutContext(Qt::ApplicationShortcut);
            addAction(act);
        }
        // default deny: nothing is enabled until the rights are applied
        act->setEnabled(false);
        const QString nome = act->objectName();
        connect(act, &QAction::triggered, this, [this, nome] { Application::guarded([&] { executar(nome); }); });
        ActionList1 << act;
    }
}

// Gives nullptr for an unknown name. The ribbon and the left panel use the result unchecked, so a
// name in their tables that is missing from Acoes would break the start.
QAction* TFrMenu::acao(const QString& nome) const
{
    for (QAction* a : ActionList1)
        if (a->objectName() == nome)
            return a;
    return nullptr;
}

QString TFrMenu::categoria(const QAction* a) const
{
    return a ? a->property("Category").toString() : QString();
}

// Tells whether the action can run in this program, apart from any right. AcAjuda is in SemForm
// and is available; AcCaixa has no form and counts as available too; AcBackup needs TFrBackup to
// be registered; an unknown name is refused.
bool TFrMenu::acaoDisponivel(const QString& nome) const
{
    for (const char* s : SemForm)
        if (nome == QLatin1String(s))
            return true;
    const Acao* d = definicao(nome);
    if (!d)
        return false;
    if (!d->form)
        return true;   // an action without a handler does nothing
    return formExiste(QString::fromLatin1(d->form));
}

// Turns paginas() into tabs, bars and buttons. BuRecuperar becomes a free button with its own
// click; any other entry is a view of its action, and its caption may differ from the action's.
void TFrMenu::montarFaixa()
{
    auto* topo = new QWidget(this);
    auto* topoLayout = new QVBoxLayout(topo);
    topoLayout->setContentsMargins(0, 0, 0, 0);
    topoLayout->setSpacing(0);

    auto* titulo = new QLabel(QStringLiteral("Controle de Cheques VELT"), topo);
    titulo->setObjectName(QStringLiteral("CaptionFaixa"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("QLabel { background: #1f4e84; color: white; font-weight: bold; padding: 3px; }"));
    topoLayout->addWidget(titulo);

    AdvToolBarPager1 = new QTabWidget(topo);
    AdvToolBarPager1->setObjectName(QStringLiteral("AdvToolBarPager1"));
    AdvToolBarPager1->setDocumentMode(true);
    AdvToolBarPager1->setStyleSheet(QStringLiteral(
        "QTabWidget::pane { border-top: 1px solid #9bb3d3; background: #eaf1fb; }"
        "QTabBar::tab { padding: 4px 14px; }"
        "QToolButton { padding: 2px; }"
        "QFrame#Barra { border-right: 1px solid #b5c7e0; }"));
    QStyle* st = style();
    // a picture by the action's kind, and a few of their own
    for (QAction* a : ActionList1) {
        // The category gives the usual icon and the names below override it: AcBackup falls under
        // Operações, a drive, but gets the save icon. All this comes before the buttons are made,
        // so setDefaultAction brings the icon along.
        const QString cat = categoria(a);
        QStyle::StandardPixmap px = cat == QLatin1String("Pesquisa")     ? QStyle::SP_FileDialogContentsView
                                    : cat == QStringLiteral("Relatórios") ? QStyle::SP_FileDialogDetailedView
                                    : cat == QLatin1String("Arquivo")    ? QStyle::SP_ComputerIcon
                                    : cat == QStringLiteral("Operações")  ? QStyle::SP_DriveHDIcon
                                                                         : QStyle::SP_FileIcon;
        const QString n = a->objectName();
        if (n == QLatin1String("AcSair")) px = QStyle::SP_DialogCloseButton;
        else if (n == QLatin1String("AcBackup")) px = QStyle::SP_DialogSaveButton;
        else if (n == QLatin1String("AcRestore")) px = QStyle::SP_DialogOpenButton;
        else if (n == QLatin1String("AcAjuda")) px = QStyle::SP_DialogHelpButton;
        else if (n == QLatin1String("AcAtualizaSistema")) px = QStyle::SP_BrowserReload;
        else if (n == QLatin1String("AcDefenirSenha")) px = QStyle::SP_VistaShield;
        else if (n == QLatin1String("CadClientes") || n == QLatin1String("AcCadSituacoes")) px = QStyle::SP_DirIcon;
        a->setIcon(st->standardIcon(px));
    }
    for (const Pagina& pg : paginas()) {
        auto* page = new QWidget(AdvToolBarPager1);
        page->setObjectName(QStringLiteral("Pagina") + QString::fromUtf8(pg.titulo));
        auto* h = new QHBoxLayout(page);
        h->setContentsMargins(4, 4, 4, 2);
        h->setSpacing(4);
        for (const Barra& b : pg.barras) {
            auto* barra = new QFrame(page);
            barra->setObjectName(QStringLiteral("Barra"));
            barra->setProperty("titulo", QString::fromUtf8(b.titulo));
            auto* v = new QVBoxLayout(barra);
            v->setContentsMargins(2, 0, 6, 0);
            v->setSpacing(0);
            auto* linha = new QHBoxLayout;
            linha->setSpacing(2);
            for (const Botao& bt : b.botoes) {
                auto* tb = new QToolButton(barra);
                tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                tb->setIconSize(QSize(28, 28));
                tb->setAutoRaise(true);
                tb->setMinimumWidth(64);
                QString nome = QString::fromLatin1(bt.acao);
                if (nome == QLatin1String("BuRecuperar")) {
                    tb->setObjectName(nome);
                    tb->setText(QString::fromUtf8(bt.caption));
                    tb->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
                    // bound to no action: enabled only for the administrator (see AplicarPermissaoMenu)
                    tb->setEnabled(false);
                    connect(tb, &QToolButton::clicked, this, [this] {
                        Application::guarded([&] { abrirForm(QStringLiteral("TFrRecuperarCompactar"), {}, {}); });
                    });
                    BuRecuperar = tb;
                } else {
                    QAction* a = acao(nome);
                    // The button takes text, icon and enabled state from the action and triggers
                    // it when clicked. This also overwrites the button's text, so the caption is
                    // set after this call.
                    tb->setDefaultAction(a);
                    tb->setObjectName(QStringLiteral("Botao") + nome);
                    const QString fixo = bt.caption ? QString::fromUtf8(bt.caption) : QString();
                    tb->setText(textoDoBotao(fixo.isEmpty() ? a->text() : fixo));
                    // keep the button's own caption, in two lines, when the action changes
                    connect(a, &QAction::changed, tb, [tb, a, fixo] {
                        // QToolButton copies the action's text again when the action changes,
                        // which would lose both a fixed caption and the line break. fixo is
                        // captured by value because the loop is long over when the signal comes.
                        QString t = textoDoBotao(fixo.isEmpty() ? a->text() : fixo);
                        if (tb->text() != t)
                            tb->setText(t);
                    });
                    // FormShow sizes and enables this one button apart from the others, so it is
                    // kept and has its own object name instead of the Botao prefix.
                    if (nome == QLatin1String("AcPesJuro")) {
                        tb->setObjectName(QStringLiteral("AdvGlowButtonPesquisaJuros"));
                        AdvGlowButtonPesquisaJuros = tb;
                    }
                }
                linha->addWidget(tb);
            }
            v->addLayout(linha);
            auto* rotulo = new QLabel(QString::fromUtf8(b.titulo), barra);
            rotulo->setAlignment(Qt::AlignCenter);
            rotulo->setStyleSheet(QStringLiteral("color: #3b5a82; font-size: 8pt;"));
            v->addWidget(rotulo);
            h->addWidget(barra);
        }
        h->addStretch(1);
        AdvToolBarPager1->addTab(page, QString::fromUtf8(pg.titulo));
    }
    topoLayout->addWidget(AdvToolBarPager1);
    setMenuWidget(topo);
}

namespace {

// An item of the application menu: the caption with its note line under it.
class ItemComNota : public QWidgetAction {
public:
    // Shows alvo as a menu entry: the enabled state is copied now and at each change, and a
    // trigger is passed on. With a null alvo there is nothing to follow and the entry stays
    // enabled.
    ItemComNota(const QString& titulo, const QString& nota, QAction* alvo, QObject* parent)
        : QWidgetAction(parent), titulo_(titulo), nota_(nota), alvo_(alvo)
    {
        setText(titulo);
        if (alvo_) {
            setEnabled(alvo_->isEnabled());
            connect(alvo_, &QAction::changed, this, [this] { setEnabled(alvo_->isEnabled()); });
            connect(this, &QAction::triggered, alvo_, &QAction::trigger);
        }
    }

protected:
    QWidget* createWidget(QWidget* parent) override
    {
        auto* w = new QLabel(parent);
        QString html = QStringLiteral("<b>%1</b>").arg(titulo_.toHtmlEscaped());
        if (!nota_.isEmpty())
            html += QStringLiteral("<br><span style='color:#555;font-size:8pt'>%1</span>").arg(nota_.toHtmlEscaped());
        w->setText(html);
        w->setContentsMargins(18, 3, 12, 3);
        w->setEnabled(isEnabled());
        w->setAutoFillBackground(true);
        // A label does not react to the mouse as a menu entry does; eventFilter supplies the click
        // and the highlight.
        w->installEventFilter(this);
        return w;
    }
    // Receives the events of the labels made in createWidget, which is why o can be cast to
    // QWidget without a test.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(o)->isEnabled()) {
            // A click on an embedded widget does not close the menu, so it is closed here, before
            // the action opens a form over it.
            if (auto* m = qobject_cast<QMenu*>(static_cast<QWidget*>(o)->parentWidget()))
                m->close();
            trigger();
            return true;
        }
        if (e->type() == QEvent::EnabledChange || e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            auto* w = static_cast<QWidget*>(o);
            // Highlighted when the mouse enters, plain again on leaving or when the enabled state
            // changes. The role shows only because createWidget turns the background filling on.
            w->setBackgroundRole(e->type() == QEvent::Enter ? QPalette::Highlight : QPalette::Window);
        }
        return QWidgetAction::eventFilter(o, e);
    }

private:
    QString titulo_;
    QString nota_;
    // Belongs to the window, not to this entry; nullptr when the entry is bound to no action.
    QAction* alvo_;
};

} // namespace

// Builds one submenu per group of gruposMenu(), with AcSair alone under a separator, and hangs the
// whole menu on a button in the corner of the ribbon's tabs.
void TFrMenu::montarMenuAplicacao()
{
    AdvPreviewMenu1 = new QMenu(this);
    AdvPreviewMenu1->setObjectName(QStringLiteral("AdvPreviewMenu1"));
    for (const GrupoMenu& g : gruposMenu()) {
        QMenu* sub = AdvPreviewMenu1->addMenu(QString::fromUtf8(g.titulo));
        sub->setObjectName(QStringLiteral("Menu") + QString::fromUtf8(g.titulo));
        for (const ItemMenu& it : g.itens) {
            // An entry with acao shows the action's text and ignores titulo; one without it, such
            // as Depósitos, has only titulo.
            QAction* alvo = it.acao ? acao(QString::fromLatin1(it.acao)) : nullptr;
            QString titulo = alvo ? alvo->text() : QString::fromUtf8(it.titulo);
            auto* item = new ItemComNota(titulo, it.nota ? QString::fromUtf8(it.nota) : QString(), alvo, sub);
            item->setObjectName(QStringLiteral("Item") + (it.acao ? QString::fromLatin1(it.acao) : titulo));
            sub->addAction(item);
        }
    }
    AdvPreviewMenu1->addSeparator();
    AdvPreviewMenu1->addAction(acao(QStringLiteral("AcSair")));

    // the application button and the quick-access toolbar at the pager's corner
    auto* canto = new QWidget(AdvToolBarPager1);
    auto* h = new QHBoxLayout(canto);
    h->setContentsMargins(2, 0, 2, 0);
    auto* aplic = new QToolButton(canto);
    aplic->setObjectName(QStringLiteral("BotaoAplicacao"));
    aplic->setText(QStringLiteral("Menu"));
    aplic->setIcon(iconeAplicacao());
    aplic->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    aplic->setPopupMode(QToolButton::InstantPopup);
    aplic->setMenu(AdvPreviewMenu1);
    h->addWidget(aplic);
    auto* rapido = new QToolButton(canto);
    rapido->setObjectName(QStringLiteral("BotaoAcessoRapidoSobre"));
    rapido->setDefaultAction(acao(QStringLiteral("AcSobre")));
    rapido->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Replaces the icon AcSobre got by category in montarFaixa; its ribbon button follows the
    // action and changes as well.
    acao(QStringLiteral("AcSobre"))->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    h->addWidget(rapido);
    AdvToolBarPager1->setCornerWidget(canto, Qt::TopLeftCorner);
}

// Puts the groups of gruposBarra() at the left and the picture beside them. BotaoPainel lies next
// to ConteudoPainel, not in it, so it stays in view when the content is folded away and can unfold
// it.
void TFrMenu::montarPainel()
{
    auto* central = new QWidget(this);
    auto* h = new QHBoxLayout(central);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    RzSizePanel1 = new QWidget(central);
    RzSizePanel1->setObjectName(QStringLiteral("RzSizePanel1"));
    auto* ph = new QHBoxLayout(RzSizePanel1);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->setSpacing(0);
    ConteudoPainel = new QWidget(RzSizePanel1);
    ConteudoPainel->setFixedWidth(210);
    auto* pv = new QVBoxLayout(ConteudoPainel);
    pv->setContentsMargins(2, 2, 2, 2);
    RzGroupBar1 = new GroupBar(ConteudoPainel);   // every group open, each collapsible
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    for (const GrupoBarra& g : gruposBarra()) {
        auto* grupo = new QWidget(RzGroupBar1);
        const QString titulo = QString::fromUtf8(g.titulo);
        grupo->setObjectName(titulo == QStringLiteral("Relatórios") ? QStringLiteral("RzGroupRelatorio")
                                                                    : QStringLiteral("RzGroup") + titulo);
        if (titulo == QStringLiteral("Relatórios"))
            RzGroupRelatorio = grupo;
        auto* v = new QVBoxLayout(grupo);
        v->setContentsMargins(4, 4, 4, 4);
        v->setSpacing(1);
        for (const char* nome : g.acoes) {
            auto* item = new QToolButton(grupo);
            QAction* a = acao(QString::fromLatin1(nome));
            item->setDefaultAction(a);
            item->setObjectName(QStringLiteral("Item") + QString::fromLatin1(nome));
            item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            item->setAutoRaise(true);
            item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            item->setText(textoVisivel(a->text()));
            item->setVisible(a->isVisible());
            // Text and visibility are set again whenever the action changes: that is how
            // RelChequeDia disappears when no cheque is due and AcDefinirLimites when UsarLimite
            // is off.
            connect(a, &QAction::changed, item, [item, a] {
                item->setText(textoVisivel(a->text()));
                item->setVisible(a->isVisible());
            });
            v->addWidget(item);
        }
        v->addStretch(1);
        RzGroupBar1->addItem(grupo, titulo);
    }
    pv->addWidget(RzGroupBar1);
    ph->addWidget(ConteudoPainel);
    BotaoPainel = new QToolButton(RzSizePanel1);
    BotaoPainel->setObjectName(QStringLiteral("HotSpot"));
    BotaoPainel->setArrowType(Qt::LeftArrow);
    BotaoPainel->setAutoRaise(true);
    BotaoPainel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(BotaoPainel, &QToolButton::clicked, this, [this] { setPainelRecolhido(!painelRecolhido()); });
    ph->addWidget(BotaoPainel);
    h->addWidget(RzSizePanel1);

    ImagemPrincipal = new QLabel(central);
    ImagemPrincipal->setObjectName(QStringLiteral("ImagemPrincipal"));
    ImagemPrincipal->setAlignment(Qt::AlignCenter);
    ImagemPrincipal->setAttribute(Qt::WA_TranslucentBackground);
    ImagemPrincipal->setPixmap(figuraPadrao());
    h->addWidget(ImagemPrincipal, 1);
    setCentralWidget(central);
}

bool TFrMenu::painelRecolhido() const
{
    // isHidden tells only whether the content itself was hidden; isVisible would also be false
    // while the window is not on screen yet, and the panel would count as folded.
    return ConteudoPainel->isHidden();
}

void TFrMenu::setPainelRecolhido(bool recolhido)
{
    ConteudoPainel->setVisible(!recolhido);
    // The arrow points the way the panel will move at the next click.
    BotaoPainel->setArrowType(recolhido ? Qt::RightArrow : Qt::LeftArrow);
}

// Finds the group by its title and then the button by the name montarPainel gave it. Returns
// nullptr when the group is missing or does not hold the action.
QToolButton* TFrMenu::itemDoGrupo(const QString& grupo, const QString& nomeAcao) const
{
    for (int i = 0; i < RzGroupBar1->count(); ++i)
        if (RzGroupBar1->itemText(i) == grupo)
            return RzGroupBar1->widget(i)->findChild<QToolButton*>(QStringLiteral("Item") + nomeAcao);
    return nullptr;
}

void TFrMenu::FormCreate()
{
    AdvToolBarPager1->setCurrentIndex(0);
    primeiraVez_ = true;
    AtualizarBd(false);
}

// The leading :: picks the free function of the same name; without it the method would call itself
// without end.
void TFrMenu::AtualizarBd(bool Forcar)
{
    ::AtualizarBd(Forcar);
}

void TFrMenu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // FormShow runs only when the program itself shows the window.
    if (!event->spontaneous())
        Application::guarded([&] { FormShow(); });
}

// Panel state, picture and enabled state are applied at every show; login, rights and the cheques
// of the day belong to the first one only, for which FormCreate sets primeiraVez_.
void TFrMenu::FormShow()
{
    // full width only when interest searches are on; otherwise it takes no room
    bool cobranca = DM->QrConfig.field(QStringLiteral("UsarCobranca")).asInteger() == 1;
    AdvGlowButtonPesquisaJuros->setFixedWidth(cobranca ? 80 : 1);

    // The value under Visivel is true for a folded panel, as FormClose stores painelRecolhido().
    // Without a stored value the present state is the default, so nothing changes.
    bool recolher = DM->ArqIni.readBool(QStringLiteral("MenuEsquerda"), QStringLiteral("Visivel"), painelRecolhido());
    if (recolher)
        setPainelRecolhido(true);

    MostraFiguraBD();

    if (primeiraVez_) {
        primeiraVez_ = false;
        if (AdminTemSenha()) {
            // Stays false when TFrLogin is not registered or is left without a valid login, since
            // Tag is then 0; in both cases the program ends.
            bool confirmado = false;
            if (formExiste(QStringLiteral("TFrLogin")))
                abrirForm(QStringLiteral("TFrLogin"), {}, [&](Form* f) { confirmado = f->Tag != 0; });
            if (!confirmado) {
                // no valid login: the program ends before the window can be used
                DM->ADOConnection1.close();
                Application::terminate();
                return;
            }
        }
        AplicarPermissaoMenu();
        listaChequeDia();
        acao(QStringLiteral("AcDefinirLimites"))->setVisible(DM->UsarLimite);
    }
    // the interest search follows the settings row and the rights
    aplicarHabilitacao();
    // Comes last, because aplicarHabilitacao may change the action and the button then takes over
    // the action's state. The interest search needs both the setting and the right.
    AdvGlowButtonPesquisaJuros->setEnabled(cobranca && acao(QStringLiteral("AcPesJuro"))->isEnabled());
}

bool TFrMenu::AdminTemSenha()
{
    return Usuarios::adminTemSenha(&DM->ADOConnection1);
}

// Fills concedida_, the grants by action name, for the user in DM->CodUsu. An empty code, as when
// no login was asked for, becomes 1.
void TFrMenu::AplicarPermissaoMenu()
{
    if (DM->CodUsu.isEmpty())
        DM->CodUsu = QStringLiteral("1");
    concedida_.clear();
    if (DM->CodUsu == QLatin1String("1")) {
        // User 1 gets every right whatever his row says: these flags replace the ones the login
        // read.
        DM->CLII_USU = DM->CLIA_USU = DM->CLID_USU = true;
        DM->CHEI_USU = DM->CHEA_USU = DM->CHED_USU = true;
        for (QAction* a : ActionList1)
            concedida_[a->objectName()] = true;
    } else {
        const QStringList concedidas = Usuarios::acoesDeTodos(DM->CodUsu.toInt(), &DM->ADOConnection1);
        for (QAction* a : ActionList1)
            concedida_[a->objectName()] = concedidas.contains(a->objectName());
    }
    aplicarHabilitacao();
}

// An action needs both the grant and a way to run: one with a right but an unregistered form stays
// off, and a name without an entry in concedida_ counts as refused.
void TFrMenu::aplicarHabilitacao()
{
    for (QAction* a : ActionList1)
        a->setEnabled(concedida_.value(a->objectName(), false) && acaoDisponivel(a->objectName()));
    // the compaction closes the file for everyone: the administrator's alone
    if (BuRecuperar)
        BuRecuperar->setEnabled(DM->CodUsu == QLatin1String("1") && formExiste(QStringLiteral("TFrRecuperarCompactar")));
}

// Counts the cheques due today and shows them in the caption of RelChequeDia, or hides it when
// there are none. Runs at the start and again after the cheque form closes.
void TFrMenu::listaChequeDia()
{
    DM->QrAux.close();
    DM->QrAux.clearParams();
    // a range on the stored text, so the index on Vencimento serves: today from 00:00:00 up to,
    // not including, tomorrow (bare dates, so a value stored without its time counts too)
    DM->QrAux.setSql(QStringLiteral(" SELECT Count(Cheque.id) AS Qtd, Sum(Cheque.Valor) AS Valor FROM Cheque "
                                    " WHERE Cheque.Vencimento >= :Dt AND Cheque.Vencimento < :Dt1 "));
    const QDate hoje = Clock::today();
    DM->QrAux.setParam(QStringLiteral("Dt"), hoje.toString(QStringLiteral("yyyy-MM-dd")));
    DM->QrAux.setParam(QStringLiteral("Dt1"), hoje.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    DM->QrAux.open();
    bool ok = false;
    // The count is read as text and converted; if that fails it is taken as 0 and the item is
    // hidden.
    int qtd = DM->QrAux.field(QStringLiteral("Qtd")).asString().toInt(&ok);
    if (!ok)
        qtd = 0;
    QAction* a = acao(QStringLiteral("RelChequeDia"));
    // the item of the group bar follows its action
    if (qtd < 1) {
        a->setVisible(false);
    } else {
        // For 3 cheques the caption is Cheques Vencendo, a carriage return, then 3 = and the sum.
        // textoVisivel turns the return into the panel's line break.
        a->setText(QStringLiteral("Cheques Vencendo\r") + QString::number(qtd) + QStringLiteral(" = ") +
                   Formats::formatCurrency(QStringLiteral("R$ #,#0.00"), DM->QrAux.field(QStringLiteral("Valor")).asCurrency()));
        a->setVisible(true);
    }
    DM->QrAux.close();
}

void TFrMenu::MostraFiguraBD()
{
    // Reopened to get the row as it is now, as the settings form may just have changed it.
    DM->QrConfig.close();
    DM->QrConfig.open();
    int opcao = DM->ArqIni.readInteger(QStringLiteral("Figura"), QStringLiteral("Opcao"), 0);
    // 1 shows no picture and 2 the one in the Imagem field; with another value the label keeps
    // what it has, at the start figuraPadrao().
    if (opcao == 1)
        ImagemPrincipal->clear();
    else if (opcao == 2)
        CarregaImagemBlob(DM->QrConfig, QStringLiteral("Imagem"), ImagemPrincipal);
}

// The one place where a triggered action turns into work. The first four names call a method here;
// the others use the form named in Acoes, and the branches below preset that form or act after it
// closes. An action with neither ends silently.
void TFrMenu::executar(const QString& nome)
{
    if (nome == QLatin1String("AcSair")) {
        // Goes through closeEvent, so the closing steps run as for the window's own close button.
        close();
        return;
    }
    if (nome == QLatin1String("AcAtualizaSistema")) {
        AcAtualizaSistemaExecute();
        return;
    }
    if (nome == QLatin1String("AcAjuda")) {
        AcAjudaExecute();
        return;
    }
    if (nome == QLatin1String("AcBackup")) {
        AcBackupExecute();
        return;
    }
    const Acao* d = definicao(nome);
    if (!d || !d->form)
        return;
    const QString form = QString::fromLatin1(d->form);
    if (nome == QLatin1String("CadClientes")) {
        abrirForm(form, [](Form* f) {
            if (auto* lista = qobject_cast<TFrListaPessoas*>(f))
                lista->IdCategoria = QStringLiteral("1");
        }, {});
    } else if (nome == QLatin1String("CadCheques")) {
        // Cheques may have been entered or changed, so the day's count is taken again when the
        // form closes.
        abrirForm(form, [](Form* f) { definirChamada(f, QStringLiteral("Menu"), 0); }, [this](Form*) { listaChequeDia(); });
    } else if (nome == QLatin1String("AcCadTitulos")) {
        abrirForm(form, [](Form* f) { definirChamada(f, QStringLiteral("Menu"), 0); }, {});
    } else if (nome == QLatin1String("AcChequeEmitidos") || nome == QLatin1String("RelCheques") ||
               nome == QLatin1String("AcRelChequeCliente") || nome == QLatin1String("AcRelChequeClienteAberto") ||
               nome == QLatin1String("AcCadCaixa")) {
        // TFrRelCheques serves both RelCheques with Tag 0 and AcRelChequesBanco with Tag 1, so
        // each of them sets the Tag itself.
        abrirForm(form, [](Form* f) { f->Tag = 0; }, {});
    } else if (nome == QLatin1String("AcPesChequesRecebidos")) {
        // no client preset: the search opens on the remembered filters
        abrirForm(form, [](Form* f) { f->setProperty("v_cod_cli", 0); }, {});
    } else if (nome == QLatin1String("RelChequeDia")) {
        // made without showing it; prints the cheques due today
        if (Form* f = Forms::get(form)) {
            const QDateTime hoje(Clock::today(), QTime(0, 0));
            // Called by name because only Form is known here; the types in Q_ARG have to match the
            // method's own exactly, or the call fails at run time. Both ends of the range are
            // today at midnight.
            QMetaObject::invokeMethod(f, "ListarCheques", Qt::DirectConnection, Q_ARG(bool, false), Q_ARG(QDateTime, hoje),
                                      Q_ARG(QDateTime, hoje));
        }
    } else if (nome == QLatin1String("AcRelChequesBanco")) {
        abrirForm(form, [](Form* f) { f->Tag = 1; }, {});
    } else if (nome == QLatin1String("AcCadSituacoes")) {
        abrirForm(form, [](Form* f) {
            f->CodRetorno.clear();
            f->QuemChamou = QStringLiteral("FrMenu");
        }, {});
    } else if (nome == QLatin1String("Configuracao")) {
        // Picture and limit setting may have changed in the form, so both are applied without a
        // restart.
        abrirForm(form, {}, [this](Form*) {
            MostraFiguraBD();
            acao(QStringLiteral("AcDefinirLimites"))->setVisible(DM->UsarLimite);
        });
    } else {
        abrirForm(form, {}, {});
    }
}

void TFrMenu::AcBackupExecute()
{
    abrirForm(QStringLiteral("TFrBackup"), {}, {});
}

void TFrMenu::AcAtualizaSistemaExecute()
{
    if (Atualizador::executar(Atualizador::configDaCompilacao(), &TDM::DownloadFile)) {
        // Closed here, since FormClose, which does it otherwise, is skipped.
        DM->ADOConnection1.close();
        fechando_ = true;   // the closing steps do not run
        Application::terminate();
    }
}

void TFrMenu::AcAjudaExecute()
{
    Dialogs::openUrl(QUrl(QStringLiteral(CHEQUESVELT_URL_AJUDA)));
}

void TFrMenu::closeEvent(QCloseEvent* event)
{
    if (!fechando_) {
        // Set before FormClose runs, so that a further close event does not repeat the steps.
        fechando_ = true;
        Application::guarded([&] { FormClose(); });
    }
    // Accepted in any case: the backup question cannot keep the window open.
    event->accept();
}

// The settings are written and the backup offered while the database is still open; then it is
// closed, and after the wait the program ends.
void TFrMenu::FormClose()
{
    DM->ArqIni.writeBool(QStringLiteral("MenuEsquerda"), QStringLiteral("Visivel"), painelRecolhido());
    const QDate hoje = Clock::today();
    const QDate amanha = hoje.addDays(1);
    // Tomorrow serves as the mark for no stored date. On the first close today is written, so the
    // 30 days are counted from then.
    if (DM->ArqIni.readDate(QStringLiteral("Backup"), QStringLiteral("Ultimo"), amanha) == amanha)
        DM->ArqIni.writeDate(QStringLiteral("Backup"), QStringLiteral("Ultimo"), hoje);
    QDate ultimo = DM->ArqIni.readDate(QStringLiteral("Backup"), QStringLiteral("Ultimo"), hoje);
    // Strictly more than 30 days: a backup exactly 30 days old raises no question, one of 31 days
    // does.
    if (hoje.addDays(-30) > ultimo) {
        MessageRequest box;
        box.caption = QStringLiteral("Cheques VELT");
        box.text = QStringLiteral("É extramamente importante realizar backup,\r\nrealizar backup agora");
        box.icon = Dlg::Question;
        box.buttons = Dlg::Yes | Dlg::No;
        box.topmost = true;
        // the backup action as the user has it: without its right, he is told why
        if (Dialogs::service().message(box) == Dlg::Yes) {
            if (acao(QStringLiteral("AcBackup"))->isEnabled())
                AcBackupExecute();
            else
                Dialogs::showMessage(QStringLiteral("Seu usuário não tem permissão para fazer o backup.\r\n"
                                                    "Peça ao administrador do sistema para fazê-lo."));
        }
    }
    DM->ADOConnection1.close();
    if (esperaAoFechar > 0)
        QThread::msleep(ulong(esperaAoFechar));
    Application::terminate();
}
