/*
 * Searches issued cheques by turning the filter controls into one parameterised SELECT whose rows
 * feed the grid, the totals, the report and the export. The FormPesquisa helper holds the list and
 * the filters, while this form supplies the statement, the column layouts and the sort order.
 * ListarCheques leaves the statement in QrListaCheque and the legend in titulo_; editing a cheque
 * runs that same statement again, and the report reads titulo_ when it prints. The report itself
 * is built on first use and then kept.
 */
#include "cashbook/UnPesquisaChequeEmitidos.h"

#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/ChequesEmitidos.h"
#include "cashbook/UnChequeEmitido.h"
#include "core/FormPesquisa.h"
#include "ui_UnPesquisaChequeEmitidos.h"

#include <QPushButton>

using FiltroPesquisa::Filtro;

namespace {

// Names the section under which the search helper works for this form; changing it would separate
// the form from choices kept under the old name.
const char* const Secao = "PesquisaEmitidos";

// only cheques whose situation exists are listed (inner join)
const char* const Selecao =
    "SELECT ChequeEmi.*, SitCheque.DESC_SIT, Conta.CONTA_CON, Cliente.nome AS NomeFor "
    "FROM SitCheque INNER JOIN ChequeEmi ON SitCheque.COD_SIT = ChequeEmi.cod_sit "
    "LEFT JOIN Conta ON Conta.COD_CON = ChequeEmi.COD_CON "
    "LEFT JOIN Cliente ON ChequeEmi.COD_FOR = Cliente.COD_CLI";

// Each campo must be a column that Selecao returns: CONTA_CON, NomeFor and DESC_SIT come from the
// joined tables, the others from ChequeEmi.*. Renaming an alias in the statement means renaming it
// here and in the report columns.
const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "CONTA_CON", .titulo = "Conta", .largura = 90},
    {.campo = "Cheque", .titulo = "Cheque", .largura = 65, .mascara = "000000", .tipo = ColType::Integer,
     .total = {}},
    {.campo = "Valor", .titulo = "Valor", .largura = 90, .tipo = ColType::Money, .total = "ValorTotal"},
    {.campo = "Vencimento", .titulo = "Vencimento", .largura = 85, .tipo = ColType::Date},
    {.campo = "Emissao", .titulo = "Emissão", .largura = 85, .tipo = ColType::Date},
    {.campo = "Destino", .titulo = "Destino", .largura = 180},
    {.campo = "NomeFor", .titulo = "Nome Destinatário", .largura = 170},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 110},
    {.campo = "DataDeposito", .titulo = "Pagamento", .largura = 85, .tipo = ColType::Date},
};

// Positions are laid out by hand, each column starting just past the end of the one before: Cheque
// begins at 23 and is 14 wide, so it ends at 37 and Destino starts at 38. Widening one column
// means shifting those to its right.
const std::vector<FormPesquisa::ColunaRelatorio> ColunasRelatorio = {
    {.titulo = "Conta", .campo = "CONTA_CON", .x = 0, .largura = 22},
    {.titulo = "Cheque", .campo = "Cheque", .x = 23, .largura = 14, .formato = "000000"},
    {.titulo = "Destino", .campo = "Destino", .x = 38, .largura = 48, .quebra = true},
    {.titulo = "Destinatário", .campo = "NomeFor", .x = 87, .largura = 40, .quebra = true},
    {.titulo = "Situação", .campo = "DESC_SIT", .x = 128, .largura = 24},
    {.titulo = "Valor", .campo = "Valor", .x = 153, .largura = 22, .formato = "#,0.00;-#,0.00", .direita = true},
    {.titulo = "Vencimento", .campo = "Vencimento", .x = 177, .largura = 0, .formato = "dd/mm/yyyy"},
};

} // namespace

// The first strings of each filter are names of controls in the form, so renaming a control there
// must be repeated here; the compiler does not check it. Then come the column, the parameter names
// and the legend text. Parameter names must stay distinct, because all active filters end up in
// one statement. Columns carry the ChequeEmi prefix since COD_CON and cod_sit also exist in joined
// tables and would be ambiguous without it.
std::vector<Filtro> TFrPesChequeEmitidos::filtros()
{
    // The legends contain accented letters, so the literals are read as UTF-8.
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    return {
        Filtro::igual(s("EdnumChq"), s("ChequeEmi.cheque"), s("NumCheque"), s(" Cheque Nro ")),
        Filtro::valor(s("EdValorCheque"), s("ChequeEmi.Valor"), s("ValorRef"), s(" no valor de ")),
        Filtro::dias(s("MeDtVenctoINI"), s("MeDtVenctoFIM"), s("ChequeEmi.Vencimento"), s("Dt1"), s("Dt2"),
                     s(" com Vencimento entre ")),
        Filtro::dias(s("MeDtEmiINI"), s("MeDtEmiFIM"), s("ChequeEmi.Emissao"), s("Dt3"), s("Dt4"),
                     s(" com Emissão entre ")),
        Filtro::dias(s("MeDtPagoINI"), s("MeDtPagoFIM"), s("ChequeEmi.DataDeposito"), s("DtPagoIni"),
                     s("DtPagoFim"), s(" com Pagamento entre ")),
        Filtro::combo(s("CbConta"), s("ChequeEmi.COD_CON"), s("Conta"), s(" Conta: ")),
        Filtro::contem(s("EdDestino"), s("ChequeEmi.Destino"), s("Destino"), s(" Destino: ")),
        Filtro::combo(s("CbSituacao"), s("ChequeEmi.cod_sit"), s("Situacao"), s(" Situação: ")),
        Filtro::combo(s("CbDestinatario"), s("ChequeEmi.cod_for"), s("Destinatario"), s(" Destinatário: ")),
    };
}

TFrPesChequeEmitidos::TFrPesChequeEmitidos(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrPesChequeEmitidos>()),
      pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    for (MaskEdit* d : {ui_->MeDtEmiINI, ui_->MeDtEmiFIM, ui_->MeDtVenctoINI, ui_->MeDtVenctoFIM, ui_->MeDtPagoINI,
                        ui_->MeDtPagoFIM})
        d->setMask(QStringLiteral("99/99/9999"));
    // The position matters, not the text: ListarCheques takes index 0 as order by account and any
    // other index as order by due date.
    ui_->CbOrdem->addItems({QStringLiteral("Conta"), QStringLiteral("Vencimento")});
    ui_->CbOrdem->setCurrentIndex(1);

    FormPesquisa& p = *pesquisa_;
    p.setFiltros(filtros());
    p.addGrid(ui_->DBGrid1, Grade, FormPesquisa::Ordenacao::Alterna);
    p.addTotal(ui_->Registros);
    p.setBotoesResultado({ui_->BuEditar, ui_->BuImprimir, ui_->BuExcel});
    p.fechar();
    installConventions();

    Application::onClick(ui_->BuLocalizar, this, &TFrPesChequeEmitidos::ListarCheques);
    Application::onClick(ui_->BuEditar, this, &TFrPesChequeEmitidos::BuEditarClick);
    Application::onClick(ui_->BuImprimir, this, &TFrPesChequeEmitidos::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrPesChequeEmitidos::BuExcelClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
    // Connected after the initial index is set, so building the form does not start a search;
    // later, picking another order runs the search at once.
    Application::connectGuarded(ui_->CbOrdem, &QComboBox::currentIndexChanged, this,
                                &TFrPesChequeEmitidos::ListarCheques);
    Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrPesChequeEmitidos::BuEditarClick);
}

// Defined here, where the Ui class and the report are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
TFrPesChequeEmitidos::~TFrPesChequeEmitidos() = default;

MemTable& TFrPesChequeEmitidos::CdListaCheques()
{
    return pesquisa_->lista();
}

// Runs at each showing, so the account list is cleared before it is refilled; otherwise its items
// would pile up. The first item, "Todas", has the value "0". The helper fills the other two
// combos, and the cheque number and destination texts start empty.
void TFrPesChequeEmitidos::FormShow()
{
    FormPesquisa& p = *pesquisa_;
    ValueCombo* contas = ui_->CbConta;
    contas->clear();
    contas->addValue(QStringLiteral("Todas"), QStringLiteral("0"));
    for (const ChequesEmitidos::Conta& c : ChequesEmitidos::contas())
        contas->addValue(c.texto + QStringLiteral(" ) "), c.codigo);
    contas->setCurrentIndex(0);
    p.preencherSituacoes(ui_->CbSituacao);
    p.preencherCombo(ui_->CbDestinatario, QStringLiteral("Todos"),
                     ChequesEmitidos::sqlDestinatariosComCheques(),
                     QStringLiteral("nome"), QStringLiteral("cod_cli"));
    p.fechar();
    ui_->EdnumChq->clear();
    ui_->EdDestino->clear();
    ui_->CbConta->setFocus();
}

void TFrPesChequeEmitidos::FormClose()
{
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
}

// Drops the old sorting and list, then builds the statement afresh from the controls. With no
// active filter there is no WHERE at all and every cheque the join returns is listed.
void TFrPesChequeEmitidos::ListarCheques()
{
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
    QrListaCheque.close();
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(QStringLiteral("Relação de Cheques"));
    QString sql = QLatin1String(Selecao);
    if (!c.vazio())
        sql += QStringLiteral(" WHERE ") + c.where();
    // Latest due dates come first in both orders; by account, that holds within each account.
    sql += ui_->CbOrdem->currentIndex() == 0
               ? QStringLiteral(" ORDER BY ChequeEmi.COD_CON, ChequeEmi.Vencimento DESC")
               : QStringLiteral(" ORDER BY ChequeEmi.Vencimento DESC, ChequeEmi.COD_CON");
    QrListaCheque.setSql(sql);
    // The previous search may have had other filters, so its parameters are removed before the new
    // ones are bound by name.
    QrListaCheque.clearParams();
    for (const auto& [nome, valor] : c.parametros)
        QrListaCheque.setParam(nome, valor);
    // Set before the report is touched, since the report's title is read from this member. The
    // document name is updated only when rows were found, so an empty search does not build the
    // report.
    titulo_ = c.legenda;
    if (pesquisa_->listar(QrListaCheque) > 0)
        ppReport1().setDocumentName(titulo_);
    pesquisa_->lembrarCombos({ui_->CbSituacao});
}

// The account and number of the current row are passed to the cheque form through "Tag"
// properties, set before it is shown modally. Afterwards the list is read again so that changes
// appear.
void TFrPesChequeEmitidos::BuEditarClick()
{
    if (!pesquisa_->aberta())
        return;
    const QVariant cheque = pesquisa_->valorAtual(QStringLiteral("Cheque"));
    const QVariant conta = pesquisa_->valorAtual(QStringLiteral("COD_CON"));
    if (!cheque.isValid() || cheque.isNull())
        return;
    auto& f = Forms::get<TFrChequeEmitido>();
    f.findChild<QWidget*>(QStringLiteral("CbConta"))->setProperty("Tag", conta.toLongLong());
    f.findChild<QWidget*>(QStringLiteral("EdNumCheque"))->setProperty("Tag", cheque.toLongLong());
    f.Tag = cheque.toInt();
    Forms::showModal(f);
    // the same statement and values again
    pesquisa_->limparOrdenacao();
    // Reuses the stored query instead of calling ListarCheques, so filters altered since the last
    // search do not change the list, and titulo_ still describes it.
    pesquisa_->listar(QrListaCheque);
    // the same cheque of the same account found again
    MemTable& l = CdListaCheques();
    // The number alone does not identify a cheque: 000123 may exist in two accounts, so both
    // values must match. If the cheque is gone or was renumbered, no row is selected here.
    for (int r = 0; r < l.rowCount(); ++r)
        if (l.value(r, QStringLiteral("Cheque")) == cheque && l.value(r, QStringLiteral("COD_CON")) == conta) {
            ui_->DBGrid1->setCurrentRecord(r);
            break;
        }
}

void TFrPesChequeEmitidos::BuImprimirClick()
{
    if (pesquisa_->aberta() && pesquisa_->registros() > 0)
        pesquisa_->imprimir(ppReport1());
}

void TFrPesChequeEmitidos::BuExcelClick()
{
    pesquisa_->excel();
}

// Built on the first call and reused by later searches, which change just its document name and
// the title it reads.
report::Report& TFrPesChequeEmitidos::ppReport1()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrPesChequeEmitidos::montarRelatorio()
{
    // The title is a function, not a fixed text: the report outlives a search, and each print must
    // show the legend of the latest one. It captures this form, which owns the report.
    relatorio_ = pesquisa_->novoRelatorio(QStringLiteral("Relação de Cheques"),
                                          [this](const report::PrintContext&) { return titulo_; }, ColunasRelatorio);
    // The summary closes the report with the count of cheques and the sum of Valor over the listed
    // rows.
    report::Band& s = relatorio_->summary();
    s.text(QStringLiteral("Número de Cheques"), 0, 40).top(2).bold();
    s.count(41, 20).format(QStringLiteral("#,0;-#,0")).top(2);
    s.text(QStringLiteral("Valor Total"), 110, 25).top(2).bold();
    s.sum(QStringLiteral("Valor"), 136, 40).format(QStringLiteral("$#,0.00;-$#,0.00")).top(2).right();
}
