/*
 * Lists the operations of a period in the upper grid and the cheques of the selected operation in
 * the lower one, and prints either list. BuListarClick fills the first table and then calls
 * ListaDetalhes, which fills the second from the current row. listado_ and the enabled state of
 * the buttons follow what the tables hold, so the actions start from loaded rows. The two reports
 * are built on first use and kept, with the operation's texts worked out while printing.
 */
#include "portfolio/UnListaOperacoes.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/FormRegistry.h"
#include "core/FormPesquisa.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/Operacoes.h"
#include "portfolio/UnRemessaCustodia.h"
#include "ui_UnListaOperacoes.h"

#include <QPushButton>

namespace {

const QString Dinheiro = QStringLiteral("$#,0.00;-$#,0.00");
const QString Valor = QStringLiteral("#,0.00;(#,0.00)");
// The parts in inner quotes are literal text, so the day heading reads as weekday, day, month and
// year joined by a comma and "de".
const QString DiaPorExtenso = QStringLiteral("dddd\", \"dd\" de \"mmmm\" de \"yyyy");

// A column as written in the tables below. formato may be null, but titulo may not, because
// defineColunas reads its first character.
struct Coluna {
    const char* nome;
    ColType tipo;
    const char* titulo;   // empty: hidden
    int largura;
    const char* formato;
};

void defineColunas(MemTable& t, std::initializer_list<Coluna> colunas)
{
    t.clearColumns();
    for (const Coluna& c : colunas) {
        MemColumn m;
        // Names are taken as Latin-1 and so are kept to plain letters, while titles are UTF-8
        // because of accents such as those in "Situação".
        m.name = QLatin1String(c.nome);
        m.type = c.tipo;
        m.title = QString::fromUtf8(c.titulo);
        m.width = c.largura;
        if (c.formato)
            m.displayFormat = QLatin1String(c.formato);
        // A column with an empty title stays in the table, where field() can read it, but is not
        // shown in the grid.
        m.visible = *c.titulo != '\0';
        t.addColumn(m);
    }
}

// Moves the query into the table, so the caller must not read q afterwards. Both callers pass a
// local query that ends with their function.
void carrega(MemTable& t, Query& q)
{
    t.clear();
    t.loadFrom(std::move(q));
}

} // namespace

TFrOperacoes::TFrOperacoes(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrOperacoes>())
{
    ui_->setupUi(this);
    // The hidden columns serve the actions: DataDeposito and COD_SIT_DESTINO go to the remittance
    // form, and DESC_ORI to the title of the cheque report. The names are looked up as text there,
    // so a renamed column must be changed in those places too.
    defineColunas(QrListaOperacaoes,
                  {{"Realizado em", ColType::DateTime, "Realizado em", 22, nullptr},
                   {"NCheques", ColType::Integer, "NCheques", 11, nullptr},
                   {"Total", ColType::Money, "Total", 14, "'R$ ',0.00;-'R$ ',0.00"},
                   {"DESC_SIT_DE", ColType::String, "Situação de", 16, nullptr},
                   {"DESC_SIT", ColType::String, "Situação para", 16, nullptr},
                   {"DESC_SIT_ATUAL", ColType::String, "Situação Atual", 16, nullptr},
                   {"Destino", ColType::String, "Destino", 20, nullptr},
                   {"NOME_USU", ColType::String, "Usuário", 14, nullptr},
                   {"DataDeposito", ColType::DateTime, "", 0, nullptr},
                   {"COD_SIT_DESTINO", ColType::Integer, "", 0, nullptr},
                   {"COD_ORI", ColType::Integer, "", 0, nullptr},
                   {"DESC_ORI", ColType::String, "", 0, nullptr},
                   {"COD_SIT_DE", ColType::Integer, "", 0, nullptr},
                   {"COD_SIT_ATUAL", ColType::Integer, "", 0, nullptr},
                   {"COD_USU", ColType::Integer, "", 0, nullptr}});
    // ID_LOG, ID_CHEQUE and cod_sit are hidden, but BuExcluirChequeClick needs them to tell which
    // entry to cancel.
    defineColunas(QrDetalhes, {{"Vencimento", ColType::Date, "Vencimento", 13, nullptr},
                               {"Valor", ColType::Money, "Valor", 13, "'R$ ',0.00;-'R$ ',0.00"},
                               {"Cheque", ColType::String, "Cheque", 8, nullptr},
                               {"Banco", ColType::String, "Banco", 6, nullptr},
                               {"Agencia", ColType::String, "Agência", 8, nullptr},
                               {"Conta", ColType::String, "Conta", 11, nullptr},
                               {"Nome", ColType::String, "Correntista", 24, nullptr},
                               {"DESC_SIT", ColType::String, "Situação", 14, nullptr},
                               {"Emissao", ColType::Date, "Emissão", 13, nullptr},
                               {"Destino", ColType::String, "Destino", 18, nullptr},
                               {"DESC_ORI", ColType::String, "", 0, nullptr},
                               {"ID", ColType::Integer, "", 0, nullptr},
                               {"cod_sit", ColType::Integer, "", 0, nullptr},
                               {"ID_LOG", ColType::Integer, "", 0, nullptr},
                               {"ID_CHEQUE", ColType::Integer, "", 0, nullptr}});
    // The grids are given pointers to tables that are members of the form, and reload() follows
    // each change of their rows.
    ui_->DBGrid1->setTable(&QrListaOperacaoes);
    ui_->DBGrid2->setTable(&QrDetalhes);
    ui_->DtIni->setDate(Clock::today());
    ui_->DtFim->setDate(Clock::today());
    installConventions();

    Application::onClick(ui_->BuListar, this, &TFrOperacoes::BuListarClick);
    Application::onClick(ui_->BuGerarRemessa, this, &TFrOperacoes::BuGerarRemessaClick);
    Application::onClick(ui_->BuImprimirGrupo, this, &TFrOperacoes::BuImprimirGrupoClick);
    Application::onClick(ui_->BuVisualizar, this, &TFrOperacoes::BuVisualizarClick);
    Application::onClick(ui_->BuExcluirCheque, this, &TFrOperacoes::BuExcluirChequeClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });
    // Details are loaded on a double click and when the focus leaves the grid. Moving from row to
    // row does not run a query for every row passed, yet going on to the lower grid or a button
    // brings the details up to the selected row.
    Application::connectGuarded(ui_->DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrOperacoes::ListaDetalhes);
    focusHandlers().onExit(ui_->DBGrid1, [this] { ListaDetalhes(); });
}

TFrOperacoes::~TFrOperacoes() = default;

// Starts each showing empty, with the actions disabled until something is listed. The dates chosen
// before are kept, since the constructor sets them.
void TFrOperacoes::FormShow()
{
    ui_->BuImprimirGrupo->setEnabled(false);
    ui_->BuExcluirCheque->setEnabled(false);
    ui_->BuVisualizar->setEnabled(false);
    // The remittance button is visible just where the configuration has UsarRemessa equal to 1;
    // enabling it is left to BuListarClick.
    const bool remessa = DM->QrConfig.field(QStringLiteral("UsarRemessa")).asInteger() == 1;
    ui_->BuGerarRemessa->setVisible(remessa);
    ui_->BuGerarRemessa->setEnabled(false);
    QrListaOperacaoes.clear();
    QrDetalhes.clear();
    ui_->DBGrid1->reload();
    ui_->DBGrid2->reload();
    listado_ = false;
    ui_->DtIni->setFocus();
}

void TFrOperacoes::BuListarClick()
{
    // The buttons are disabled and the details emptied before the query runs. If it fails, the
    // cheques of an earlier listing can be neither printed nor cancelled.
    ui_->BuImprimirGrupo->setEnabled(false);
    ui_->BuVisualizar->setEnabled(false);
    ui_->BuExcluirCheque->setEnabled(false);
    QrDetalhes.clear();
    ui_->DBGrid2->reload();
    Query q;
    Operacoes::listar(q, ui_->DtIni->date(), ui_->DtFim->date());
    carrega(QrListaOperacaoes, q);
    ui_->DBGrid1->reload();
    // Must be set before ListaDetalhes is called, which returns at once while it is false.
    listado_ = !QrListaOperacaoes.isEmpty();
    if (!listado_) {
        // This button was not disabled at the top, so it has to be done here when the period has
        // no operations.
        ui_->BuGerarRemessa->setEnabled(false);
        MsgNaoEncontrou();
        return;
    }
    ListaDetalhes();
    ui_->BuGerarRemessa->setEnabled(true);
    ui_->BuImprimirGrupo->setEnabled(true);
}

// Loads the cheques of the current operation. It does nothing before a successful listing or
// without a current row, so the focus handler may call it at any time.
void TFrOperacoes::ListaDetalhes()
{
    const int op = ui_->DBGrid1->currentRecord();
    if (!listado_ || op < 0)
        return;
    Query q;
    // The operation is identified by the values of its row in the list, which daLinha gathers.
    Operacoes::detalhes(q, Operacoes::daLinha(QrListaOperacaoes, op));
    carrega(QrDetalhes, q);
    ui_->DBGrid2->reload();
    // Printing and cancelling need at least one cheque, so both buttons follow the result, also
    // when the last cheque has just been cancelled.
    const bool ha = !QrDetalhes.isEmpty();
    ui_->BuVisualizar->setEnabled(ha);
    ui_->BuExcluirCheque->setEnabled(ha);
    if (!ha)
        MsgNaoEncontrou();
}

void TFrOperacoes::BuExcluirChequeClick()
{
    const int r = ui_->DBGrid2->currentRecord();
    // The row is tested first, so the user is not asked to confirm when no cheque is selected.
    if (r < 0 || !ConfirmaExclusao())
        return;
    // The situation passed is the one in the listed row; it is not read again from the database
    // here.
    ExcluirCheque(QrDetalhes.field(r, QStringLiteral("ID_LOG")).asInteger(),
                  QrDetalhes.field(r, QStringLiteral("ID_CHEQUE")).asInteger(),
                  QrDetalhes.field(r, QStringLiteral("cod_sit")).asInteger());
}

void TFrOperacoes::ExcluirCheque(int idLog, int idCheque, int codSitListada)
{
    // The details are read again after the cancellation, and an exception from it skips that. The
    // upper grid is not reloaded, so its counts and totals are those of the last listing.
    MovimentoCheques::cancelar({idLog, idCheque, codSitListada});
    ListaDetalhes();
}

void TFrOperacoes::BuGerarRemessaClick()
{
    const int op = ui_->DBGrid1->currentRecord();
    if (op < 0)
        return;
    // The form comes from the registry by reference, and both values must be set before showModal,
    // which returns once the form is closed.
    auto& f = Forms::get<TFrRemessaCustodia>();
    f.DataDeposito = QrListaOperacaoes.field(op, QStringLiteral("DataDeposito")).asDate();
    f.COD_SIT_DESTINO = QrListaOperacaoes.field(op, QStringLiteral("COD_SIT_DESTINO")).asInteger();
    Forms::showModal(f);
}

void TFrOperacoes::BuVisualizarClick()
{
    report::Report& r = relatorioCheques();
    // Applied before every printing, because the report itself is built once and reused.
    DM->ConfiguraRelatorio(r);
    r.print();
}

void TFrOperacoes::BuImprimirGrupoClick()
{
    // BuImprimirGrupo is enabled after a listing with rows, so the grouped report has operations
    // to print.
    report::Report& r = relatorioGrupos();
    DM->ConfiguraRelatorio(r);
    r.print();
}

report::Report& TFrOperacoes::relatorioCheques()
{
    // Later calls return the report already built. Anything that differs between two printings
    // must therefore come from the table or from a calc function, as a text fixed below would stay
    // that of the first printing.
    if (ppReport1)
        return *ppReport1;
    ppReport1 = std::make_unique<report::Report>();
    report::Report& r = *ppReport1;
    r.setDocumentName(QStringLiteral("Relatório de Cheques"));
    r.setData(QrDetalhes);
    r.setOrientation(QPageLayout::Landscape);
    r.setFont(QStringLiteral("DejaVu Sans"), 8);
    // the operation's columns, of the operation listed now
    auto daOperacao = [this](const char* nome, const QString& mascara = QString()) {
        return [this, nome, mascara](const report::PrintContext&) -> QString {
            const int op = ui_->DBGrid1->currentRecord();
            if (op < 0)
                return QString();
            const Field f = QrListaOperacaoes.field(op, QLatin1String(nome));
            return mascara.isEmpty() ? f.asString() : Formats::formatDateTime(mascara, f.asDate());
        };
    };
    report::Band& t = r.title();
    t.text(QStringLiteral("Relatório de Cheques Alterados"), 0, 0).center().bold().italic().size(20);
    t.calc([](const report::PrintContext&) { return DM->QrConfig.field(QStringLiteral("nome")).asString(); }, 0, 0)
        .top(10).center().bold().italic().size(16);
    // Labels are 30 wide and their values start 31 further on: 0 and 31 on the left, 140 and 171
    // on the right. The last row is at 25, within the height of 33.
    t.text(QStringLiteral("Nova Situação:"), 0, 30).top(20).bold();
    t.calc(daOperacao("DESC_SIT"), 31, 90).top(20);
    t.text(QStringLiteral("Data Operação:"), 140, 30).top(20).bold();
    t.calc(daOperacao("DataDeposito", QStringLiteral("dd/mm/yyyy")), 171, 40).top(20);
    t.text(QStringLiteral("Origem:"), 0, 30).top(25).bold();
    t.calc(daOperacao("DESC_ORI"), 31, 90).top(25);
    t.text(QStringLiteral("Destino:"), 140, 30).top(25).bold();
    t.calc(daOperacao("Destino"), 171, 0).top(25);
    t.setHeight(33);

    // Positions are fixed, so widening a column means moving those after it. Banco ends at 0 + 14
    // = 14 and Agência starts at 15; Valor ends at 117 + 24 = 141 and Correntista starts at 143.
    FormPesquisa::colunasRelatorio(r, {
        {.titulo = "Banco", .campo = "Banco", .x = 0, .largura = 14},
        {.titulo = "Agência", .campo = "Agencia", .x = 15, .largura = 16},
        {.titulo = "Conta", .campo = "Conta", .x = 32, .largura = 24},
        {.titulo = "Cheque", .campo = "Cheque", .x = 57, .largura = 16},
        {.titulo = "Emissão", .campo = "Emissao", .x = 74, .largura = 20, .formato = "dd/mm/yyyy"},
        {.titulo = "Vencimento", .campo = "Vencimento", .x = 95, .largura = 21, .formato = "dd/mm/yyyy"},
        {.titulo = "Valor", .campo = "Valor", .x = 117, .largura = 24, .formato = "#,0.00;(#,0.00)", .direita = true},
        {.titulo = "Correntista", .campo = "Nome", .x = 143, .largura = 50},
        {.titulo = "Origem", .campo = "DESC_ORI", .x = 194, .largura = 26},
        {.titulo = "Situação Atual", .campo = "DESC_SIT", .x = 221, .largura = 27},
        {.titulo = "Destino", .campo = "Destino", .x = 249, .largura = 0},
    });
    report::Band& h = r.pageHeader();
    h.bold();
    h.line().atBottom();
    report::Band& s = r.summary();
    s.line();
    s.text(QStringLiteral("Total de Cheques:"), 40, 35).top(1).bold();
    s.count(76, 15).format(QStringLiteral("#,0")).top(1);
    // The total is wider than its column to hold a larger amount, but ends at the same place: 92 +
    // 49 = 141, as does 117 + 24. Both are aligned right, so they line up.
    s.sum(QStringLiteral("Valor"), 92, 49).format(Dinheiro).top(1).right();
    r.pageFooter().printDateTime(0, 60);
    r.pageFooter().pageOfPages(200, 0).right();
    return r;
}

report::Report& TFrOperacoes::relatorioGrupos()
{
    // Built once and kept, like the cheque report, but over the list of operations.
    if (ppReportGrupos)
        return *ppReportGrupos;
    ppReportGrupos = std::make_unique<report::Report>();
    report::Report& r = *ppReportGrupos;
    r.setDocumentName(QStringLiteral("Relatório de Cheques Alterados"));
    r.setData(QrListaOperacaoes);
    r.setOrientation(QPageLayout::Landscape);
    r.setFont(QStringLiteral("DejaVu Sans"), 8);
    report::Band& t = r.title();
    t.calc([](const report::PrintContext&) { return DM->QrConfig.field(QStringLiteral("nome")).asString(); }, 0, 0)
        .center().bold().italic().size(20);
    t.text(QStringLiteral("Relatório de Cheques Alterados - Com situação de origem/destino"), 0, 0)
        .top(10).center().size(16);
    // The time is cut off the key, so operations at 09:15 and 16:40 of one day fall under one
    // heading. With the full value each different time would have its own.
    auto& dia = r.addGroup([](const report::PrintContext& c) {
        return QVariant(c.field(QStringLiteral("Realizado em")).asDateTime().date());
    });
    // Uses the same field and the same cut to the date as the group key, so the heading agrees
    // with the rows below it.
    dia.header().calc([](const report::PrintContext& c) {
        return Formats::formatDateTime(DiaPorExtenso, c.field(QStringLiteral("Realizado em")).asDateTime().date());
    }, 0, 150).top(2).bold();

    // The columns start at 20, which leaves room on the left for the "Total :" label of the
    // summary, 19 wide.
    FormPesquisa::colunasRelatorio(r, {
        {.titulo = "Quantidade", .campo = "NCheques", .x = 20, .largura = 22, .direita = true},
        {.titulo = "Valor", .campo = "Total", .x = 44, .largura = 32, .formato = "#,0.00;(#,0.00)", .direita = true},
        {.titulo = "Situação de", .campo = "DESC_SIT_DE", .x = 80, .largura = 38},
        {.titulo = "Situação para", .campo = "DESC_SIT", .x = 119, .largura = 38},
        {.titulo = "Situação Atual", .campo = "DESC_SIT_ATUAL", .x = 158, .largura = 38},
        {.titulo = "Destino", .campo = "Destino", .x = 197, .largura = 45},
        {.titulo = "Usuário", .campo = "NOME_USU", .x = 243, .largura = 0},
    });
    report::Band& h = r.pageHeader();
    h.bold();
    h.line().atBottom();
    report::Band& s = r.summary();
    s.line();
    s.text(QStringLiteral("Total :"), 0, 19).top(1).bold();
    // Both sums repeat the position and width of their columns, 20 and 22 for NCheques, 44 and 32
    // for Total. Moving a column means changing its sum as well.
    s.sum(QStringLiteral("NCheques"), 20, 22).format(QStringLiteral("#,0")).top(1).right().bold();
    s.sum(QStringLiteral("Total"), 44, 32).format(Dinheiro).top(1).right().bold();
    r.pageFooter().printDateTime(0, 60);
    r.pageFooter().pageOfPages(200, 0).right();
    return r;
}
