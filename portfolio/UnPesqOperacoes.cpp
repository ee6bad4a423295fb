/*
 * Lists the cheque log of a deposit-date period, narrowed by optional filters, and turns the same
 * rows into a grid, a landscape report by day and a sheet. BuListarClick joins the filter
 * conditions to a fixed SELECT, binds the values and hands the query to the FormPesquisa, whose
 * list then feeds the printing and the export. The caption built with the conditions is kept in
 * titulo_, which the report reads when it prints. The report is created on first need and reused
 * for later searches. Grid, filters and combos are set up once in the constructor, so closing the
 * form drops only the result.
 */
#include "portfolio/UnPesqOperacoes.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ValueCombo.h"
#include "core/FormPesquisa.h"
#include "core/Usuarios.h"
#include "ui_UnPesqOperacoes.h"

#include <QPushButton>

using FiltroPesquisa::Filtro;

namespace {

// Section name handed to the search helper; the origin choice read by ListaOrigem is kept under
// it.
const char* const Secao = "PesquisaOpe";

// the log's own columns first: the cheque also has a DataDeposito
const char* const Selecao =
    "SELECT LogCheque.DataDeposito, LogCheque.DataHora, LogCheque.ID_LOG, LogCheque.ID_CHEQUE, Cheque.*, "
    "SitOrigem.DESC_SIT AS SitOrigem, SitDestino.DESC_SIT AS SitDestino, Origem.DESC_ORI, "
    "SitAtual.DESC_SIT AS SitAtual, Usuario.NOME_USU "
    "FROM LogCheque INNER JOIN Cheque ON Cheque.id = LogCheque.ID_CHEQUE "
    "LEFT JOIN Origem ON Origem.COD_ORI = Cheque.COD_ORI "
    "LEFT JOIN SitCheque AS SitOrigem ON SitOrigem.COD_SIT = LogCheque.COD_SIT_ORIGEM "
    "LEFT JOIN SitCheque AS SitDestino ON SitDestino.COD_SIT = LogCheque.COD_SIT_DESTINO "
    "LEFT JOIN SitCheque AS SitAtual ON SitAtual.COD_SIT = Cheque.cod_sit "
    "LEFT JOIN Usuario ON Usuario.COD_USU = LogCheque.COD_USU "
    "WHERE LogCheque.DataDeposito BETWEEN :Inicio AND :FIM";

// Each campo has to be a name that Selecao returns, either a cheque column or one of its aliases.
// The total entry ties the Valor column to the edit EdValorTotal by name.
const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "Nome", .largura = 180},
    {.campo = "Cheque", .largura = 65},
    {.campo = "Conta", .largura = 85},
    {.campo = "Banco", .largura = 50},
    {.campo = "Valor", .largura = 95, .tipo = ColType::Money, .total = "EdValorTotal"},
    {.campo = "Vencimento", .largura = 85, .tipo = ColType::Date},
    {.campo = "Destino", .largura = 120},
    {.campo = "SitOrigem", .titulo = "Sit Origem", .largura = 90},
    {.campo = "SitDestino", .titulo = "Sit Destino", .largura = 90},
    {.campo = "SitAtual", .titulo = "Sit Atual", .largura = 90},
    {.campo = "Observacao", .titulo = "Observação", .largura = 140},
    {.campo = "DataHora", .titulo = "Data Hora", .largura = 135, .tipo = ColType::DateTime},
    {.campo = "NOME_USU", .titulo = "Usuário", .largura = 110},
};

// x and largura share one unit, and a column starts at least one unit after the previous one ends:
// Banco takes 0 to 10 and Agência starts at 11. Widening one therefore means moving those to its
// right. DataHora prints only the time here because the day already stands in the group header.
const std::vector<FormPesquisa::ColunaRelatorio> ColunasRelatorio = {
    {.titulo = "Banco", .campo = "Banco", .x = 0, .largura = 10},
    {.titulo = "Agência", .campo = "Agencia", .x = 11, .largura = 13},
    {.titulo = "Conta", .campo = "Conta", .x = 25, .largura = 15},
    {.titulo = "Cheque", .campo = "Cheque", .x = 41, .largura = 13},
    {.titulo = "Vencimento", .campo = "Vencimento", .x = 55, .largura = 19, .formato = "dd/mm/yyyy"},
    {.titulo = "Valor", .campo = "Valor", .x = 75, .largura = 20, .formato = "#,0.00;(#,0.00)", .direita = true},
    {.titulo = "Correntista", .campo = "Nome", .x = 97, .largura = 30},
    {.titulo = "Origem", .campo = "DESC_ORI", .x = 128, .largura = 20},
    {.titulo = "Destino", .campo = "Destino", .x = 149, .largura = 26},
    {.titulo = "Situação de", .campo = "SitOrigem", .x = 176, .largura = 22},
    {.titulo = "Situação para", .campo = "SitDestino", .x = 199, .largura = 24},
    {.titulo = "Situação Atual", .campo = "SitAtual", .x = 224, .largura = 25},
    {.titulo = "Usuário", .campo = "NOME_USU", .x = 250, .largura = 23},
    {.titulo = "em", .campo = "DataHora", .x = 274, .largura = 0, .formato = "HH:nn"},
};

// Capital MM is the month in Qt formats; mm would give minutes. An invalid date gives an empty
// text.
QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Each filter names its control, the column, the parameter and the caption text. Parameter names
// must differ from each other and from Inicio and FIM, which BuListarClick binds itself. The
// columns carry their table name because Cheque and LogCheque are joined. SitDe and SitPara test
// the logged move, while SitAtual tests the situation the cheque has now.
std::vector<Filtro> TFrPesqOperacoes::filtros()
{
    return {
        Filtro::igual(QStringLiteral("EdBanco"), QStringLiteral("Cheque.Banco"), QStringLiteral("Banco"),
                      QStringLiteral(" Banco ")),
        Filtro::igual(QStringLiteral("EdAgencia"), QStringLiteral("Cheque.Agencia"), QStringLiteral("Agencia"),
                      QStringLiteral(" Agência Nro ")),
        Filtro::igual(QStringLiteral("EdConta"), QStringLiteral("Cheque.Conta"), QStringLiteral("Conta"),
                      QStringLiteral(" Conta Nro ")),
        Filtro::igual(QStringLiteral("EdnumChq"), QStringLiteral("Cheque.Cheque"), QStringLiteral("NumCheque"),
                      QStringLiteral(" Cheque Nro ")),
        Filtro::combo(QStringLiteral("CbOrigem"), QStringLiteral("Cheque.COD_ORI"), QStringLiteral("Origem"),
                      QStringLiteral(" Origem: ")),
        Filtro::contem(QStringLiteral("EdDestino"), QStringLiteral("Cheque.Destino"), QStringLiteral("Destino"),
                       QStringLiteral(" Destino: ")),
        Filtro::contem(QStringLiteral("EdObs"), QStringLiteral("Cheque.Observacao"), QStringLiteral("Obs"),
                       QStringLiteral(" Obs: ")),
        Filtro::combo(QStringLiteral("CbSituacaoATUAL"), QStringLiteral("Cheque.cod_sit"), QStringLiteral("SitAtual"),
                      QStringLiteral(" Situação Atual: ")),
        Filtro::combo(QStringLiteral("CbSituacaoDE"), QStringLiteral("LogCheque.COD_SIT_ORIGEM"),
                      QStringLiteral("SitDe"), QStringLiteral(" Situação de: ")),
        Filtro::combo(QStringLiteral("CbSituacaoPARA"), QStringLiteral("LogCheque.COD_SIT_DESTINO"),
                      QStringLiteral("SitPara"), QStringLiteral(" Situação para: ")),
        Filtro::combo(QStringLiteral("CbUsuario"), QStringLiteral("LogCheque.COD_USU"), QStringLiteral("Usuario"),
                      QStringLiteral(" Usuário: ")),
    };
}

// The filters never change in this form, so they are registered here once, unlike in a form whose
// filters depend on the configuration.
TFrPesqOperacoes::TFrPesqOperacoes(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrPesqOperacoes>()), pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    FormPesquisa& p = *pesquisa_;
    p.setFiltros(filtros());
    p.addGrid(ui_->DBGrid1, Grade, FormPesquisa::Ordenacao::Simples);
    p.addTotal(ui_->EdRegistros);
    p.setBotoesResultado({ui_->BuImprimir, ui_->BuExcel});
    installConventions();

    Application::onClick(ui_->BuListar, this, &TFrPesqOperacoes::BuListarClick);
    Application::onClick(ui_->BuImprimir, this, &TFrPesqOperacoes::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrPesqOperacoes::BuExcelClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });

    // set once: the period, the edits and the combos
    ui_->DtIni->setDate(Clock::today());
    // Both ends start at today, so a first search without changes covers a single day.
    ui_->DtFim->setDate(Clock::today());
    for (QLineEdit* e : {ui_->EdBanco, ui_->EdnumChq, ui_->EdConta, ui_->EdAgencia, ui_->EdDestino, ui_->EdObs})
        e->clear();
    ListaSituacao();
    ListaOrigem();
    ListaUsuarios();
    p.fechar();
}

// Defined here because the unique_ptr members need the complete Ui and Report types, which the
// header only declares.
TFrPesqOperacoes::~TFrPesqOperacoes() = default;

MemTable& TFrPesqOperacoes::CdListaCheques()
{
    return pesquisa_->lista();
}

// The three combos offer the same situations but filter different columns. Each is then set to
// "0", the value of no choice.
void TFrPesqOperacoes::ListaSituacao()
{
    for (ValueCombo* cb : {ui_->CbSituacaoDE, ui_->CbSituacaoPARA, ui_->CbSituacaoATUAL}) {
        pesquisa_->preencherCombo(cb, QStringLiteral("Todas"),
                                  QStringLiteral("SELECT COD_SIT, DESC_SIT FROM SITCHEQUE ORDER BY DESC_SIT"),
                                  QStringLiteral("DESC_SIT"), QStringLiteral("COD_SIT"));
        cb->setValue(QStringLiteral("0"));
    }
}

void TFrPesqOperacoes::ListaOrigem()
{
    // the choice kept in the section is read; this form writes none
    pesquisa_->preencherOrigens(ui_->CbOrigem);
}

// The statement comes from Usuarios and must return both NOME_USU and COD_USU, which are looked up
// by name.
void TFrPesqOperacoes::ListaUsuarios()
{
    pesquisa_->preencherCombo(ui_->CbUsuario, QStringLiteral("Todos"),
                              Usuarios::sqlLista(),
                              QStringLiteral("NOME_USU"), QStringLiteral("COD_USU"));
    ui_->CbUsuario->setValue(QStringLiteral("0"));
}

void TFrPesqOperacoes::FormShow()
{
    ui_->DtIni->setFocus();
}

// Only the rows are dropped; period and filters stay as entered for the next showing of this form
// object.
void TFrPesqOperacoes::FormClose()
{
    pesquisa_->fechar();
}

// The old result is closed first, so the grid never shows rows of one search under the title of
// another.
void TFrPesqOperacoes::BuListarClick()
{
    pesquisa_->fechar();
    QrListaCheque.close();
    // From 05/03/2024 to 05/03/2024 the caption starts "Movimentação do dia 05/03/2024"; from
    // 01/03/2024 it starts "Movimentação entre 01/03/2024 e 05/03/2024".
    const QDate ini = ui_->DtIni->date(), fim = ui_->DtFim->date();
    const QString inicio = ini == fim ? QStringLiteral("Movimentação do dia ") + textoData(ini)
                                      : QStringLiteral("Movimentação entre ") + textoData(ini) + QStringLiteral(" e ") +
                                            textoData(fim);
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(inicio);
    QString sql = QLatin1String(Selecao);
    // Selecao already ends in a WHERE with the period, so further conditions are joined with AND.
    if (!c.vazio())
        sql += QStringLiteral(" AND ") + c.where();
    // ID_LOG settles the order of moves that carry the same DataHora.
    sql += QStringLiteral(" ORDER BY LogCheque.DataHora, LogCheque.ID_LOG");
    QrListaCheque.setSql(sql);
    // The query object is reused, so values of filters that have since been emptied must go before
    // the new ones are bound.
    QrListaCheque.clearParams();
    // BETWEEN includes both days. A start later than the end finds nothing.
    QrListaCheque.setParam(QStringLiteral("Inicio"), ini);
    QrListaCheque.setParam(QStringLiteral("FIM"), fim);
    for (const auto& [nome, valor] : c.parametros)
        QrListaCheque.setParam(nome, valor);
    titulo_ = c.legenda;
    // The report is touched only when rows were found; its name then follows the new caption.
    if (pesquisa_->listar(QrListaCheque) > 0)
        ppReport1().setDocumentName(titulo_);
}

void TFrPesqOperacoes::BuImprimirClick()
{
    if (!pesquisa_->aberta())
        return;
    MemTable& t = pesquisa_->lista();
    // The user may have sorted the grid by another column. The report groups by day, so rows of
    // one day must stand together or its header would be repeated.
    t.sort({{t.columnIndex(QStringLiteral("DataHora")), false}});
    pesquisa_->exibir(0);
    pesquisa_->imprimir(ppReport1());
}

void TFrPesqOperacoes::BuExcelClick()
{
    pesquisa_->excel();
}

// Built on the first call and returned as it is afterwards. The title function captures this form
// and reads titulo_ at printing, so the one report shows the caption of the latest search.
report::Report& TFrPesqOperacoes::ppReport1()
{
    if (relatorio_)
        return *relatorio_;
    relatorio_ = pesquisa_->novoRelatorio(
        QStringLiteral("Relatório de Operações"),
        [this](const report::PrintContext&) { return QStringLiteral("Relatório de Operações\n") + titulo_; },
        ColunasRelatorio);
    report::Report& r = *relatorio_;
    r.setOrientation(QPageLayout::Landscape);
    // The key is the date without its time: moves at 09:15 and 17:40 of one day share a group. The
    // period filters DataDeposito but the groups use DataHora, so a search of one deposit day can
    // still print several days.
    auto& dia = r.addGroup([](const report::PrintContext& c) {
        return QVariant(c.field(QStringLiteral("DataHora")).asDateTime().date());
    });
    dia.header().calc([](const report::PrintContext& c) {
        return Formats::formatDateTime(QStringLiteral("dddd\", \"dd\" de \"mmmm\" de \"yyyy"),
                                       c.field(QStringLiteral("DataHora")).asDateTime().date());
    }, 0, 150).top(1).bold();
    // The sum sits at 75 with width 20, the place of the Valor column in ColunasRelatorio; move
    // both together.
    report::Band& s = r.summary();
    s.line();
    s.text(QStringLiteral("Total de Cheques:"), 25, 30).top(1).bold();
    s.count(56, 12).format(QStringLiteral("#,0")).top(1).right();
    s.sum(QStringLiteral("Valor"), 75, 20).format(QStringLiteral("#,0.00;(#,0.00)")).top(1).right();
    return r;
}
