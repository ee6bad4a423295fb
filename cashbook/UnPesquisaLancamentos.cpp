/*
 * Lists expense entries by filter, colours them by payment state, and lets the user edit, add,
 * print, export or mark several as paid or unpaid. ListarLancamentos is the centre: it reads the
 * controls, adds their conditions to a fixed SELECT and hands the query to the FormPesquisa
 * helper, which holds the rows. Every action that may change entries calls it again afterwards, so
 * the list reflects the database and the filters as they then stand. The legend of the latest
 * search is kept in legenda_ for the report, which is built once and reads it at printing.
 */
#include "cashbook/UnPesquisaLancamentos.h"

#include "base/Clock.h"
#include "base/Mascaras.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/Lancamentos.h"
#include "cashbook/ParcelasLancamento.h"
#include "cashbook/UnCadLanc.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "core/FormPesquisa.h"
#include "ui_UnPesquisaLancamentos.h"

#include <QPushButton>

using FiltroPesquisa::Filtro;

namespace {

// Section of the settings file where the chosen situation is looked up when the form opens; the
// helper is given the same name, so both must go on using this constant.
const char* const Secao = "PesquisaLANC";

// DIAS from the date parts alone: the due date minus today
const char* const Selecao =
    "SELECT Usuario.NOME_USU, Cliente.NOME AS NOME_CLIENTE, Origem.DESC_ORI, CONTAS_FORMA_PGTO.NOME_PGTO, "
    "L.ID_LANCAMENTO, L.TIPO, "
    "CAST(julianday(substr(L.DT_VENCIMENTO, 1, 10)) - julianday(substr(Date(), 1, 10)) AS INTEGER) AS DIAS, "
    "L.DT_VENCIMENTO, L.DT_PAGAMENTO, L.IN_PAGO, L.VALOR, L.ID_PGTO, L.COD_ORI, L.COD_CLI, L.NR_PARCELA, "
    "L.NR_PARCELAS, L.NRO_DOCUMENTO, L.DS_LANCAMENTO, L.OBS_LANCAMENTO, L.DT_CADASTRO, L.DT_ALTERACAO, L.COD_USU "
    "FROM LANCAMENTOS L "
    "LEFT JOIN Cliente ON Cliente.COD_CLI = L.COD_CLI "
    "LEFT JOIN Origem ON Origem.COD_ORI = L.COD_ORI "
    "LEFT JOIN Usuario ON Usuario.COD_USU = L.COD_USU "
    "LEFT JOIN CONTAS_FORMA_PGTO ON CONTAS_FORMA_PGTO.ID_PGTO = L.ID_PGTO "
    "WHERE L.TIPO = 'D'";

// Every campo must match a name returned by Selecao. DIAS is computed there as due date minus
// today: an entry due in three days shows 3, one due today 0, and one due yesterday -1. It is
// worked out when the search runs, not when the row is drawn.
const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "IN_PAGO", .titulo = "Pago", .largura = 40},
    {.campo = "NOME_PGTO", .titulo = "Forma", .largura = 85},
    {.campo = "DT_VENCIMENTO", .titulo = "Vencimento", .largura = 85},
    {.campo = "DIAS", .titulo = "Dias", .largura = 40},
    {.campo = "VALOR", .titulo = "Valor", .largura = 85, .tipo = ColType::Money, .total = "EdValorTotal"},
    {.campo = "DS_LANCAMENTO", .titulo = "Descrição", .largura = 170},
    {.campo = "NRO_DOCUMENTO", .titulo = "Documento", .largura = 85},
    {.campo = "NR_PARCELA", .titulo = "Par", .largura = 40},
    {.campo = "NR_PARCELAS", .titulo = "De", .largura = 40},
    {.campo = "NOME_CLIENTE", .titulo = "Fornecedor", .largura = 170},
    {.campo = "DESC_ORI", .titulo = "Origem", .largura = 85},
    {.campo = "OBS_LANCAMENTO", .titulo = "Observação", .largura = 170},
    {.campo = "DT_PAGAMENTO", .titulo = "Pagamento", .largura = 85},
    {.campo = "NOME_USU", .titulo = "Usuário", .largura = 85},
    {.campo = "DT_CADASTRO", .titulo = "Cadastro", .largura = 130},
    {.campo = "DT_ALTERACAO", .titulo = "Alteração", .largura = 130},
};

// The due date has no column here because montarRelatorio prints it as the group heading. Parcela
// has no campo: its text is computed from two fields.
const std::vector<FormPesquisa::ColunaRelatorio> ColunasRelatorio = {
    {.titulo = "Fornecedor", .campo = "NOME_CLIENTE", .x = 0, .largura = 40, .quebra = true},
    {.titulo = "Pago", .campo = "IN_PAGO", .x = 41, .largura = 8},
    {.titulo = "Valor", .campo = "VALOR", .x = 50, .largura = 22, .formato = "#,0.00;-#,0.00", .direita = true},
    {.titulo = "Número", .campo = "NRO_DOCUMENTO", .x = 74, .largura = 22},
    {.titulo = "Descrição", .campo = "DS_LANCAMENTO", .x = 97, .largura = 42, .quebra = true},
    {.titulo = "Parcela", .x = 140, .largura = 13, .calculo = [](const report::PrintContext& c) {
         // Instalment 2 of 6 prints as "2/6". Both fields must stay in the SELECT even though no
         // report column names them.
         return c.field(QStringLiteral("NR_PARCELA")).asString() + QStringLiteral("/") +
                c.field(QStringLiteral("NR_PARCELAS")).asString();
     }},
    {.titulo = "Forma de Pagamento", .campo = "NOME_PGTO", .x = 154, .largura = 0, .quebra = true},
};

} // namespace

// Each filter ties controls, by name, to a column of LANCAMENTOS, its parameters and a piece of
// the legend. The names are plain strings, so a control renamed in the form must be renamed here
// too. Parameter names must differ from one another because the active filters share one
// statement; that is why the three date ranges use Dt1, Dt55 and Dt555 for their starts. The L
// prefix is needed for columns such as COD_CLI and COD_ORI, which joined tables also have.
std::vector<Filtro> TFrPesLancamentos::filtros()
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    return {
        Filtro::valor(s("EdValorCheque"), s("L.VALOR"), s("ValorRef"), s(" no valor de ")),
        Filtro::digitos(s("MeCNPJ"), s("L.CNPJ"), s("CNPJ"), s(" do CNPJ "), Mascaras::CnpjVazio),
        Filtro::digitos(s("MeCPF"), s("L.CPF"), s("CPF"), s(" do CPF "), Mascaras::CpfVazio),
        Filtro::contem(s("EdNumCheque"), s("L.Cheque"), s("NumCheque"), s(" Número: ")),
        Filtro::dias(s("MeDtVenctoINI"), s("MeDtVenctoFIM"), s("L.DT_VENCIMENTO"), s("Dt1"), s("Dt2"),
                     s(" com Vencimento entre ")),
        Filtro::dias(s("MeDtLancamentoIni"), s("MeDtLancamentoFim"), s("L.DT_CADASTRO"), s("Dt55"), s("Dt66"),
                     s(" com Lançamento entre ")),
        Filtro::dias(s("MeDtPagoIni"), s("MeDtPagoFim"), s("L.DT_PAGAMENTO"), s("Dt555"), s("Dt666"),
                     s(" com Pagamento entre ")),
        Filtro::combo(s("CbOrigem"), s("L.COD_ORI"), s("Origem"), s(" Origem: ")),
        Filtro::contem(s("EdNumDoc"), s("L.NRO_DOCUMENTO"), s("NumDoc"), s(" Número: ")),
        Filtro::contem(s("EdObs"), s("L.OBS_LANCAMENTO"), s("Obs"), s(" Obs: ")),
        Filtro::contem(s("EdDescricao"), s("L.DS_LANCAMENTO"), s("Descricao"), s(" Descrição: ")),
        Filtro::combo(s("CbSituacao"), s("L.IN_PAGO"), s("Situacao"), s(" Situação: ")),
        Filtro::combo(s("CbForma"), s("L.ID_PGTO"), s("Forma"), s(" Forma: ")),
        Filtro::combo(s("CbCliente"), s("L.COD_CLI"), s("Cliente"), s(" Cliente: ")),
    };
}

// Paid entries are green whatever their date; unpaid ones are red once the due date has passed. An
// entry due today is not yet late, so the comparison is strict. A missing date or another state
// gives an invalid QColor, meaning no special colour. The numbers beside the colours are the same
// values as one integer with red in the lowest byte: green 128 is 128 x 256 = 32768.
QColor TFrPesLancamentos::corDaLinha(const QString& inPago, const QDate& vencimento, const QDate& hoje)
{
    if (inPago == QLatin1String("S"))
        return QColor(0, 128, 0);   // 32768
    if (inPago == QLatin1String("N") && vencimento.isValid() && vencimento < hoje)
        return QColor(255, 0, 0);   // 255
    return QColor();
}

TFrPesLancamentos::TFrPesLancamentos(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrPesLancamentos>()),
      pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    ui_->MeCPF->setMask(Mascaras::Cpf);
    ui_->MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* d : {ui_->MeDtVenctoINI, ui_->MeDtVenctoFIM, ui_->MeDtLancamentoIni, ui_->MeDtLancamentoFim,
                        ui_->MeDtPagoIni, ui_->MeDtPagoFim})
        d->setMask(QStringLiteral("99/99/9999"));
    // Several rows can be selected at once, which marcar relies on to change them together.
    ui_->DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    FormPesquisa& p = *pesquisa_;
    p.setFiltros(filtros());
    // Today is asked for each time a row's colour is needed, so a form left open past midnight
    // does not keep comparing with the old day.
    p.setCorLinha([](const MemTable& t, int r) {
        return corDaLinha(t.value(r, QStringLiteral("IN_PAGO")).toString(),
                          t.field(r, QStringLiteral("DT_VENCIMENTO")).asDate(), Clock::today());
    });
    p.addGrid(ui_->DBGrid1, Grade, FormPesquisa::Ordenacao::Alterna);
    p.addTotal(ui_->EdRegistros);
    p.setBotoesResultado({ui_->BuEditar, ui_->BuMarcarPago, ui_->BuMarcarNaoPago, ui_->BuImprimir, ui_->BuExcel});
    p.fechar();
    installConventions();

    Application::onClick(ui_->BuLocalizar, this, &TFrPesLancamentos::ListarLancamentos);
    Application::onClick(ui_->BuEditar, this, &TFrPesLancamentos::BuEditarClick);
    Application::onClick(ui_->BuNovo, this, &TFrPesLancamentos::BuNovoClick);
    Application::onClick(ui_->BuMarcarPago, this, &TFrPesLancamentos::BuMarcarPagoClick);
    Application::onClick(ui_->BuMarcarNaoPago, this, &TFrPesLancamentos::BuMarcarNaoPagoClick);
    Application::onClick(ui_->BuImprimir, this, &TFrPesLancamentos::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrPesLancamentos::BuExcelClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
    Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrPesLancamentos::BuEditarClick);
}

TFrPesLancamentos::~TFrPesLancamentos() = default;

MemTable& TFrPesLancamentos::CdListaLanc()
{
    return pesquisa_->lista();
}

// Refills the combos at each showing, since clients, origins and payment forms may have changed
// meanwhile, and empties the text filters. No search is started here; the list stays closed until
// the user asks for one.
void TFrPesLancamentos::FormShow()
{
    ui_->RzPageControl1->setCurrentWidget(ui_->TsResultado);
    FormPesquisa& p = *pesquisa_;
    // the paid state: fixed items, "Não Pago" unless another was kept
    ValueCombo* sit = ui_->CbSituacao;
    sit->clear();
    // The values "N" and "S" are compared with IN_PAGO in the database, so they must match what is
    // stored there; only the captions are free to change.
    sit->addValue(QStringLiteral("Todas"), QStringLiteral("0"));
    sit->addValue(QStringLiteral("Não Pago"), QStringLiteral("N"));
    sit->addValue(QStringLiteral("Pago"), QStringLiteral("S"));
    const QString guardado = DM->ArqIni.readString(QLatin1String(Secao), QStringLiteral("CbSituacao"), QStringLiteral("N"));
    // With nothing stored, the default "N" selects "Não Pago". A stored value that matches no item
    // gives -1, and the choice falls back to index 0, "Todas".
    const int i = sit->indexOfValue(guardado);
    sit->setCurrentIndex(i >= 0 ? i : 0);
    p.preencherOrigens(ui_->CbOrigem);
    p.preencherCombo(ui_->CbCliente, QStringLiteral("Todos"), Lancamentos::sqlClientesComLancamentos(),
                     QStringLiteral("NOME"), QStringLiteral("COD_CLI"));
    p.preencherCombo(ui_->CbForma, QStringLiteral("Todas"), Lancamentos::sqlFormasPagamento(),
                     QStringLiteral("NOME_PGTO"), QStringLiteral("ID_PGTO"));
    p.fechar();
    for (QLineEdit* e : {ui_->EdObs, ui_->EdDescricao, ui_->EdNumDoc, ui_->EdNumCheque})
        e->clear();
    ui_->EdNumDoc->setFocus();
}

void TFrPesLancamentos::FormClose()
{
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
}

// Closes the previous result, builds the statement and runs it with the filter values bound as
// parameters. The search also stores the choices of origin and situation, so the next showing can
// start from them.
void TFrPesLancamentos::ListarLancamentos()
{
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
    QrListaLanc.close();
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(QStringLiteral("Relação de Despesas "));
    QString sql = QLatin1String(Selecao);
    // Selecao already ends in a WHERE that limits the list to TIPO 'D', so further conditions are
    // joined with AND. Choosing "Pago", for example, adds the condition on IN_PAGO after it.
    if (!c.vazio())
        sql += QStringLiteral(" AND ") + c.where();
    // The report groups by due date and depends on this order to keep entries of one date
    // together; the client name settles ties.
    sql += QStringLiteral(" ORDER BY L.DT_VENCIMENTO, Cliente.NOME");
    QrListaLanc.setSql(sql);
    // Parameters of an earlier search would not fit a statement built from other filters, so they
    // are cleared first.
    QrListaLanc.clearParams();
    for (const auto& [nome, valor] : c.parametros)
        QrListaLanc.setParam(nome, valor);
    // Assigned before the report is used, because its title reads this member. With no rows found,
    // the report is neither built nor renamed.
    legenda_ = c.legenda;
    if (pesquisa_->listar(QrListaLanc) > 0)
        ppReport1().setDocumentName(legenda_);
    pesquisa_->lembrarCombos({ui_->CbOrigem, ui_->CbSituacao});
}

// Opens the entry form by its registered name and passes the key through a property; 0 asks for a
// new entry. Both properties are set on every call, before the form is shown, so no value from an
// earlier opening is left in them. If no form is found under that name, nothing opens.
void TFrPesLancamentos::abrirLancamento(int id)
{
    Form* f = Forms::get(QStringLiteral("TFrCadLanc"));
    if (!f)
        return;
    f->setProperty("IdLancamento", id);
    f->setProperty("vRepetir", false);
    Forms::showModal(*f);
}

void TFrPesLancamentos::BuEditarClick()
{
    if (!pesquisa_->aberta())
        return;
    // The key is read before the form opens, since the list is rebuilt afterwards and row
    // positions may change.
    const QVariant id = pesquisa_->valorAtual(QStringLiteral("ID_LANCAMENTO"));
    if (!id.isValid() || id.isNull())
        return;
    abrirLancamento(id.toInt());
    pesquisa_->limparOrdenacao();
    // This is a full new search with the current filters: an entry just paid drops out of the list
    // while "Não Pago" is chosen, and then there is no row with its key to return to.
    ListarLancamentos();
    pesquisa_->posicionar(QStringLiteral("ID_LANCAMENTO"), id);
}

void TFrPesLancamentos::BuNovoClick()
{
    abrirLancamento(0);
    ListarLancamentos();
}

// Changes the payment state of the selected rows after the user confirms, reports the number
// returned by the update and searches again. The keys are gathered first, because row numbers hold
// only until the list is rebuilt.
void TFrPesLancamentos::marcar(bool pago)
{
    // Taken before the question is asked, so the time is that of the click, however long the
    // answer takes, and a single moment serves all the entries.
    const QDateTime quando = Clock::now();
    if (!ConfirmaAlteracao())
        return;
    QList<int> ids;
    if (pesquisa_->aberta()) {
        const QString alvo = pago ? QStringLiteral("S") : QStringLiteral("N");
        // Rows already in the wanted state are left out, so their payment data is not written
        // again. With rows S, N and N selected and pago true, two keys are passed on. If none
        // remain, the update still runs with an empty list and its count is shown.
        for (int r : pesquisa_->selecionadas(ui_->DBGrid1))
            if (CdListaLanc().value(r, QStringLiteral("IN_PAGO")).toString() != alvo)
                ids << CdListaLanc().value(r, QStringLiteral("ID_LANCAMENTO")).toInt();
    }
    const int n = ParcelasLancamento::marcarPago(ids, pago, quando);
    Dialogs::showMessage(QStringLiteral("Número de lançamentos atualizados: ") + QString::number(n));
    ListarLancamentos();
}

void TFrPesLancamentos::BuMarcarPagoClick()
{
    marcar(true);
}

void TFrPesLancamentos::BuMarcarNaoPagoClick()
{
    marcar(false);
}

// Without an open list holding at least one row there is nothing to print, and the click has no
// effect.
void TFrPesLancamentos::BuImprimirClick()
{
    if (pesquisa_->aberta() && pesquisa_->registros() > 0)
        pesquisa_->imprimir(ppReport1());
}

void TFrPesLancamentos::BuExcelClick()
{
    pesquisa_->excel();
}

// The first call builds the report and later ones return the same object, so its layout is fixed
// after that and just the name and title follow the search.
report::Report& TFrPesLancamentos::ppReport1()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrPesLancamentos::montarRelatorio()
{
    // The legend is fetched through a function at printing time; passing the text itself would
    // freeze the title at the search that first built the report.
    relatorio_ = pesquisa_->novoRelatorio(QStringLiteral("Relação de Lançamento de Despesas"),
                                          [this](const report::PrintContext&) { return legenda_; }, ColunasRelatorio);
    report::Report& r = *relatorio_;
    // Starts a new group for each due date, whose heading shows the date with its weekday.
    auto& g = r.addGroup(QStringLiteral("DT_VENCIMENTO"));
    g.header().text(QStringLiteral("Vencimento:"), 0, 20).bold();
    g.header().field(QStringLiteral("DT_VENCIMENTO"), 21, 60).format(QStringLiteral("dd/mm/yyyy dddd")).bold();
    // Printed once after all groups: the number of entries and the sum of VALOR for the whole
    // list, not for each date.
    report::Band& s = r.summary();
    s.text(QStringLiteral("Documentos"), 0, 25).top(2).bold();
    s.count(26, 20).format(QStringLiteral("#,0;-#,0")).top(2);
    s.text(QStringLiteral("Valor Total"), 80, 25).top(2).bold();
    s.sum(QStringLiteral("VALOR"), 106, 35).format(QStringLiteral("$#,0.00;-$#,0.00")).top(2).right();
}
