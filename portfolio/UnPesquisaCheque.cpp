/*
 * Searches the received cheques and shows one result list in three grids: plain, with interest and
 * for discount. ListarCheques is the centre: it turns the filters into a statement, runs it
 * through the FormPesquisa and keeps the caption for the report. Editing, adding and discounting
 * call it again afterwards, so that the grids show what is stored. FormShow installs the filters
 * and fills the combos, and lists at once when the opener has set v_cod_cli, which FormClose
 * resets.
 */
#include "portfolio/UnPesquisaCheque.h"

#include "base/Mascaras.h"
#include "base/db/DbError.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/UnDm.h"
#include "core/FormPesquisa.h"
#include "portfolio/EditarCheque.h"
#include "portfolio/RelacaoCheques.h"
#include "portfolio/UniDescontoCheques.h"
#include "ui_UnPesquisaCheque.h"

#include <QPushButton>

using FiltroPesquisa::Filtro;

namespace {

// Section name handed to the search helper, which is asked to remember the origin and situation
// combos after each search.
const char* const Secao = "Pesquisa";
// Shared by the ten date edits, the two ends of five ranges.
const char* const MascaraData = "99/99/9999";

// The inner join leaves out a cheque whose cod_sit has no row in SitCheque. The left joins keep
// cheques without an origin or a client, with DESC_ORI or NomeCliente null. The alias NomeCliente
// keeps the client's name apart from Cheque.Nome, the holder's. There is no WHERE here;
// ListarCheques adds one when a filter is filled.
const char* const Selecao =
    "SELECT Cheque.*, SitCheque.DESC_SIT, Origem.DESC_ORI, Cliente.Nome AS NomeCliente "
    "FROM Cheque INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
    "LEFT JOIN Origem ON Origem.COD_ORI = Cheque.COD_ORI "
    "LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli";

using Grade = std::vector<FormPesquisa::ColunaGrade>;

// the plain list
const Grade GradeLista = {
    {.campo = "Nome", .titulo = "Titular", .largura = 190},
    {.campo = "Cheque", .largura = 65},
    {.campo = "Conta", .largura = 90},
    {.campo = "Banco", .largura = 50},
    {.campo = "Valor", .largura = 85, .tipo = ColType::Money, .total = "EdValorTotal"},
    {.campo = "Vencimento", .largura = 85},
    {.campo = "Emissao", .titulo = "Emissão", .largura = 85},
    {.campo = "Destino", .largura = 120},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 95},
    {.campo = "NomeCliente", .titulo = "Nome do Cliente", .largura = 170},
    {.campo = "Observacao", .titulo = "Observação", .largura = 150},
    {.campo = "DT_CADASTRO", .titulo = "Cadastro", .largura = 130},
    {.campo = "DT_ALTERACAO", .titulo = "Alteração", .largura = 130},
};

// the list with interest
const Grade GradeJuro = {
    {.campo = "Nome", .titulo = "Titular", .largura = 190},
    {.campo = "Cheque", .largura = 65},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 95},
    {.campo = "Emissao", .titulo = "Emissão", .largura = 85},
    {.campo = "Vencimento", .largura = 85},
    {.campo = "Valor", .largura = 85, .tipo = ColType::Money},
    {.campo = "ValorJuro", .titulo = "Valor Juro", .largura = 85, .tipo = ColType::Money, .total = "EdTotalJuro"},
    {.campo = "ValorMulta", .titulo = "Valor Multa", .largura = 85, .tipo = ColType::Money, .total = "EdTotalMulta"},
    {.campo = "ValorTaxa", .titulo = "Valor Taxa", .largura = 85, .tipo = ColType::Money, .total = "EdTotalTaxa"},
    {.campo = "ValorFinal", .titulo = "Valor Final", .largura = 85, .tipo = ColType::Money,
     .total = "EdTotalValorFinal"},
    {.campo = "NomeCliente", .titulo = "Nome do Cliente", .largura = 170},
};

// the list for discount
const Grade GradeDesconto = {
    {.campo = "NomeCliente", .titulo = "Nome do Cliente", .largura = 170},
    {.campo = "Nome", .titulo = "Titular", .largura = 190},
    {.campo = "Cheque", .largura = 65},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 95},
    {.campo = "DataBaseDesconto", .titulo = "Data Base", .largura = 85},
    {.campo = "Vencimento", .largura = 85},
    {.campo = "LoteDesconto", .titulo = "Lote", .largura = 85},
    {.campo = "DiasJuroDesconto", .titulo = "Dias", .largura = 85},
    {.campo = "Valor", .largura = 85, .tipo = ColType::Money, .total = "EdValorTotalDesconto"},
    {.campo = "ValorJuroDesconto", .titulo = "Juro", .largura = 85, .tipo = ColType::Money,
     .total = "EdTotalJuroDesconto"},
    {.campo = "ValorLiquidoDesconto", .titulo = "Liquido", .largura = 85, .tipo = ColType::Money,
     .total = "EdTotalLiquidoDesconto"},
};

} // namespace

// Gives 18 filters with the next-collection range and 17 without it. Parameter names must stay
// unique across the whole list, as all values are bound to one statement; hence Dt1 to Dt6, then
// Dt55, Dt66, Dt555 and Dt666 for the ranges. The controls are given by name only, so no form
// object is needed to build the list.
std::vector<Filtro> TFrPesCheque::filtros(bool proximaCobranca)
{
    // CPF and CNPJ also pass the text of an empty mask, because a masked edit with nothing typed
    // still holds its separators.
    std::vector<Filtro> f = {
        Filtro::contem(QStringLiteral("EdTitular"), QStringLiteral("Cheque.Nome"), QStringLiteral("Titular"),
                       QStringLiteral(" do titular ")),
        Filtro::mascara(QStringLiteral("MeCPF"), QStringLiteral("Cheque.CPF"), QStringLiteral("CPF"),
                        QStringLiteral(" do CPF "), Mascaras::CpfVazio),
        Filtro::mascara(QStringLiteral("MeCNPJ"), QStringLiteral("Cheque.CNPJ"), QStringLiteral("CNPJ"),
                        QStringLiteral(" do CNPJ "), Mascaras::CnpjVazio),
        Filtro::igual(QStringLiteral("EdBanco"), QStringLiteral("Cheque.Banco"), QStringLiteral("Banco"),
                      QStringLiteral(" Banco Nro ")),
        Filtro::igual(QStringLiteral("EdAgencia"), QStringLiteral("Cheque.Agencia"), QStringLiteral("Agencia"),
                      QStringLiteral(" Agência Nro ")),
        Filtro::igual(QStringLiteral("EdConta"), QStringLiteral("Cheque.Conta"), QStringLiteral("Conta"),
                      QStringLiteral(" Conta Nro ")),
        Filtro::igual(QStringLiteral("EdnumChq"), QStringLiteral("Cheque.Cheque"), QStringLiteral("NumCheque"),
                      QStringLiteral(" Cheque Nro ")),
        Filtro::valor(QStringLiteral("EdValorCheque"), QStringLiteral("Cheque.Valor"), QStringLiteral("ValorRef"),
                      QStringLiteral(" no valor de ")),
        Filtro::datas(QStringLiteral("MeDtVenctoINI"), QStringLiteral("MeDtVenctoFIM"), QStringLiteral("Cheque.Vencimento"),
                      QStringLiteral("Dt1"), QStringLiteral("Dt2"), QStringLiteral(" com Vencimento entre ")),
        Filtro::datas(QStringLiteral("MeDtEmiINI"), QStringLiteral("MeDtEmiFIM"), QStringLiteral("Cheque.Emissao"),
                      QStringLiteral("Dt3"), QStringLiteral("Dt4"), QStringLiteral(" com Emissão entre ")),
    };
    // Left out when the switch is off, since its edits are then hidden. Its place after the issue
    // dates also fixes where its text falls in the caption.
    if (proximaCobranca)
        f.push_back(Filtro::datas(QStringLiteral("MeDtProxCobranIni"), QStringLiteral("MeDtProxCobranFIM"),
                                  QStringLiteral("Cheque.ProximaCobranca"), QStringLiteral("Dt5"), QStringLiteral("Dt6"),
                                  QStringLiteral(" com Próxima Cobrança entre ")));
    f.push_back(Filtro::dias(QStringLiteral("MeDtLancamentoIni"), QStringLiteral("MeDtLancamentoFim"),
                             QStringLiteral("Cheque.DT_CADASTRO"), QStringLiteral("Dt55"), QStringLiteral("Dt66"),
                             QStringLiteral(" com Lançamento entre ")));
    f.push_back(Filtro::dias(QStringLiteral("MeDtAlteradoIni"), QStringLiteral("MeDtAlteradoFim"),
                             QStringLiteral("Cheque.DT_ALTERACAO"), QStringLiteral("Dt555"), QStringLiteral("Dt666"),
                             QStringLiteral(" com Alterado entre ")));
    f.push_back(Filtro::combo(QStringLiteral("CbOrigem"), QStringLiteral("Cheque.COD_ORI"), QStringLiteral("Origem"),
                              QStringLiteral(" Origem: ")));
    f.push_back(Filtro::contem(QStringLiteral("EdDestino"), QStringLiteral("Cheque.Destino"), QStringLiteral("Destino"),
                               QStringLiteral(" Destino: ")));
    f.push_back(Filtro::contem(QStringLiteral("EdObs"), QStringLiteral("Cheque.Observacao"), QStringLiteral("Obs"),
                               QStringLiteral(" Obs: ")));
    f.push_back(Filtro::combo(QStringLiteral("CbSituacao"), QStringLiteral("Cheque.cod_sit"),
                              QStringLiteral("Situacao"), QStringLiteral(" Situação: ")));
    f.push_back(Filtro::combo(QStringLiteral("CbCliente"), QStringLiteral("Cheque.cod_cli"), QStringLiteral("Cliente"),
                              QStringLiteral(" Cliente: ")));
    return f;
}

// The widgets are looked up by name, so it serves any form that uses these names; one that is
// missing is skipped.
bool TFrPesCheque::mostrarProximaCobranca(Form& form)
{
    // All columns are selected so that hasField can tell whether the switch exists; naming an
    // absent column would make the statement itself fail. No row, no such column or any value
    // other than 1 counts as off.
    Query q(QStringLiteral("SELECT * FROM Config"));
    q.open();
    const bool usar = !q.isEmpty() && q.hasField(QStringLiteral("UsarProximaCobranca")) &&
                      q.field(QStringLiteral("UsarProximaCobranca")).asInteger() == 1;
    for (const char* n : {"MeDtProxCobranIni", "MeDtProxCobranFIM", "LbProxCobranca", "LbProxCobrancaE"})
        if (QWidget* w = form.findChild<QWidget*>(QLatin1String(n)))
            w->setVisible(usar);
    return usar;
}

// The filters are not set here, because they depend on a switch in Config that FormShow reads.
TFrPesCheque::TFrPesCheque(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrPesCheque>()), pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    ui_->MeCPF->setMask(Mascaras::Cpf);
    ui_->MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* d : {ui_->MeDtEmiINI, ui_->MeDtEmiFIM, ui_->MeDtVenctoINI, ui_->MeDtVenctoFIM,
                        ui_->MeDtLancamentoIni, ui_->MeDtLancamentoFim, ui_->MeDtAlteradoIni, ui_->MeDtAlteradoFim,
                        ui_->MeDtProxCobranIni, ui_->MeDtProxCobranFIM})
        d->setMask(QLatin1String(MascaraData));
    // Set before the signal of this combo is connected further down, so that the preset starts no
    // search.
    ui_->CbOrdem->setCurrentIndex(0);
    // Lets the user mark several rows; BuDescontarClick hands over the marked rows of this grid.
    ui_->DBGrid2->setSelectionMode(QAbstractItemView::ExtendedSelection);

    FormPesquisa& p = *pesquisa_;
    // The three grids are views of the same list. Each total names the edit that receives it, so
    // the names must match those in the form.
    p.addGrid(ui_->DBGrid1, GradeLista, FormPesquisa::Ordenacao::Alterna);
    p.addGrid(ui_->RzDBGrid2, GradeJuro, FormPesquisa::Ordenacao::Simples);
    p.addGrid(ui_->DBGrid2, GradeDesconto, FormPesquisa::Ordenacao::Alterna);
    p.addTotal(ui_->EdRegistros);
    p.setBotoesResultado({ui_->BuEditar, ui_->BuImprimir, ui_->BuExcel});
    p.fechar();
    installConventions();

    Application::onClick(ui_->BuLocalizar, this, &TFrPesCheque::ListarCheques);
    Application::onClick(ui_->BuEditar, this, &TFrPesCheque::BuEditarClick);
    Application::onClick(ui_->BuNovo, this, &TFrPesCheque::BuNovoClick);
    Application::onClick(ui_->BuImprimir, this, &TFrPesCheque::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrPesCheque::BuExcelClick);
    Application::onClick(ui_->BuDescontar, this, &TFrPesCheque::BuDescontarClick);
    Application::onClick(ui_->BuSelecionarTodos, this, &TFrPesCheque::BuSelecionarTodosClick);
    Application::onClick(ui_->BuDesmarcarTodos, this, &TFrPesCheque::BuDesmarcarTodosClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
    // The order is part of the SQL, so a change of the combo runs the whole search again.
    Application::connectGuarded(ui_->CbOrdem, &QComboBox::currentIndexChanged, this, &TFrPesCheque::ListarCheques);
    Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrPesCheque::BuEditarClick);
}

// Defined here, where the Ui and Report types held by the unique_ptr members are complete.
TFrPesCheque::~TFrPesCheque() = default;

MemTable& TFrPesCheque::CdListaCheques()
{
    return pesquisa_->lista();
}

// Runs at every showing, so a changed collection switch takes effect without creating the form
// again.
void TFrPesCheque::FormShow()
{
    ui_->RzPageControl1->setCurrentWidget(ui_->TsResultado);
    // The interest tab appears only when collection is in use.
    ui_->RzPageControl1->setTabVisible(ui_->RzPageControl1->indexOf(ui_->TsResultadoJuro), DM->UsarCobranca);
    const bool prox = mostrarProximaCobranca(*this);
    // Must follow mostrarProximaCobranca, whose answer decides whether the next-collection range
    // is among the filters.
    pesquisa_->setFiltros(filtros(prox));
    // the filter combos: situations, origins, clients
    pesquisa_->preencherSituacoes(ui_->CbSituacao);
    pesquisa_->preencherOrigens(ui_->CbOrigem);
    pesquisa_->preencherClientes(ui_->CbCliente);
    pesquisa_->fechar();
    ui_->EdTitular->clear();
    ui_->MeCPF->setEditText(QString());
    ui_->MeCNPJ->setEditText(QString());
    for (QLineEdit* e : {ui_->EdnumChq, ui_->EdBanco, ui_->EdConta, ui_->EdAgencia, ui_->EdDestino, ui_->EdObs})
        e->clear();
    // The opener has to set v_cod_cli before showing the form. With 42, client "42" is selected in
    // the combo filled above and its cheques are listed at once; with 0 the list stays empty and
    // the cursor waits in the holder's name.
    if (v_cod_cli > 0) {
        ui_->CbCliente->setValue(QString::number(v_cod_cli));
        ListarCheques();
    } else {
        ui_->EdTitular->setFocus();
    }
}

// The preset client is dropped, otherwise the next opener that sets none would get the previous
// client's cheques.
void TFrPesCheque::FormClose()
{
    LimparOrdenacao();
    pesquisa_->fechar();
    v_cod_cli = 0;
}

// Drops the sorting chosen in the grids, so that a new result comes up in the order picked in
// CbOrdem.
void TFrPesCheque::LimparOrdenacao()
{
    pesquisa_->limparOrdenacao();
}

// Statement and parameters stay in QrListaCheque after the search; sqlUltimaPesquisa and
// parametrosUltimaPesquisa return them from there.
void TFrPesCheque::ListarCheques()
{
    LimparOrdenacao();
    pesquisa_->fechar();
    QrListaCheque.close();
    // Covers a call made before the form was ever shown, when FormShow has not set the filters.
    // isVisibleTo tells whether the edit would show along with the form, whereas isVisible would
    // be false for as long as the form is hidden.
    if (pesquisa_->filtros().empty())
        pesquisa_->setFiltros(filtros(ui_->MeDtProxCobranIni->isVisibleTo(this)));
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(QStringLiteral("Relação de Cheques"));
    QString sql = QLatin1String(Selecao);
    // With no filter filled there is no WHERE and every cheque the joins keep is listed.
    if (!c.vazio())
        sql += QStringLiteral(" WHERE ") + c.where();
    // Index 1 puts the latest due date first; any other index, even none selected, sorts by holder
    // and then by latest due date.
    sql += ui_->CbOrdem->currentIndex() == 1 ? QStringLiteral(" ORDER BY Cheque.Vencimento DESC, Cheque.Nome")
                                             : QStringLiteral(" ORDER BY Cheque.Nome, Cheque.Vencimento DESC");
    QrListaCheque.setSql(sql);
    QrListaCheque.clearParams();
    // Only filled filters have a parameter here; the clearing above removes those left from an
    // earlier search.
    for (const auto& [nome, valor] : c.parametros)
        QrListaCheque.setParam(nome, valor);
    legenda_ = c.legenda;
    // The caption is replaced by every search, but the report's title lines change only when rows
    // were found.
    if (pesquisa_->listar(QrListaCheque) > 0) {
        titulo_ = QStringList{legenda_};
        ppReport1().setDocumentName(legenda_);
    }
    // The two choices are remembered even when the search found nothing.
    pesquisa_->lembrarCombos({ui_->CbOrigem, ui_->CbSituacao});
}

// Reached from the button and from a double click in a grid, so it checks for itself that a list
// is open and that the current row has an id.
void TFrPesCheque::BuEditarClick()
{
    if (!pesquisa_->aberta())
        return;
    // Kept in a local variable because the search below replaces the list it was read from.
    const QVariant id = pesquisa_->valorAtual(QStringLiteral("id"));
    if (!id.isValid() || id.isNull())
        return;
    ChequeDaPesquisa c;
    c.id = id.toInt();
    c.cliente = pesquisa_->valorAtual(QStringLiteral("cod_cli")).toString();
    c.banco = pesquisa_->valorAtual(QStringLiteral("Banco")).toString();
    c.agencia = pesquisa_->valorAtual(QStringLiteral("Agencia")).toString();
    c.conta = pesquisa_->valorAtual(QStringLiteral("Conta")).toString();
    c.numero = pesquisa_->valorAtual(QStringLiteral("Cheque")).toString();
    // False ends here without a new search, leaving the list and the current row as they are.
    if (!editarChequePesquisa(c))
        return;
    LimparOrdenacao();
    ListarCheques();
    // The row is found again by id, since its position may have changed with the edit. A cheque
    // that no longer meets the filters is not in the new list.
    pesquisa_->posicionar(QStringLiteral("id"), id);
}

void TFrPesCheque::BuNovoClick()
{
    const QVariant cli = ui_->CbCliente->value();
    // "0" is the combo's value for no client, so the new cheque then starts with an empty client;
    // with client 42 chosen, "42" is passed on.
    const bool escolhido = cli.isValid() && cli.toString() != QLatin1String("0");
    if (!novoChequeDaPesquisa(escolhido ? cli.toString() : QString()))
        return;
    ListarCheques();
    // A user working in the discount view gets the focus back in its grid.
    if (ui_->RzPageControl1->currentWidget() == ui_->TabSheet1)
        ui_->DBGrid2->setFocus();
}

void TFrPesCheque::BuImprimirClick()
{
    pesquisa_->imprimir(ppReport1());
}

void TFrPesCheque::BuExcelClick()
{
    pesquisa_->excel();
}

void TFrPesCheque::BuSelecionarTodosClick()
{
    if (!pesquisa_->aberta())
        return;
    ui_->DBGrid2->selectAll();
    // An empty list has no row 0 to make current.
    if (CdListaCheques().rowCount() > 0)
        CdListaCheques().setCurrent(0);
}

void TFrPesCheque::BuDesmarcarTodosClick()
{
    if (!pesquisa_->aberta())
        return;
    ui_->DBGrid2->clearSelection();
    if (CdListaCheques().rowCount() > 0)
        CdListaCheques().setCurrent(0);
}

// Copies the marked cheques into the table of the discount form, shows it modally and searches
// again if it reports a change.
void TFrPesCheque::BuDescontarClick()
{
    if (!pesquisa_->aberta())
        return;
    TFrDescontoCheque& d = Forms::get<TFrDescontoCheque>();
    // Called before any row is added, and given the title lines of the last search that found
    // something.
    d.prepararAbertura(titulo_);
    MemTable& cd = d.CdCheques();
    MemTable& l = CdListaCheques();
    // Walks only the rows marked in the discount grid; r is a row of the search list, n the new
    // row in the discount table.
    for (int r : pesquisa_->selecionadas(ui_->DBGrid2)) {
        const int n = cd.appendRow();
        // The target column comes first and the source second: the holder's Nome goes into
        // Correntista.
        auto copia = [&](const char* para, const char* de) {
            cd.setValue(n, QLatin1String(para), l.value(r, QLatin1String(de)));
        };
        copia("ID", "id");
        copia("Valor", "Valor");
        copia("Vencimento", "Vencimento");
        // an integer there: leading zeros of the number go
        cd.setValue(n, QStringLiteral("Numero"), l.field(r, QStringLiteral("Cheque")).asInteger());
        copia("Banco", "Banco");
        copia("Agencia", "Agencia");
        copia("Conta", "Conta");
        copia("Correntista", "Nome");
        copia("NomeCliente", "NomeCliente");
        // A lot number means the cheque already has a discount, so its base date, rate, days and
        // amounts go along. Without one, these columns are left as appendRow made them.
        if (!l.field(r, QStringLiteral("LoteDesconto")).isNull())
            for (const char* c : {"DataBaseDesconto", "LoteDesconto", "TaxaDesconto", "DiasJuroDesconto",
                                  "ValorJuroDesconto", "ValorLiquidoDesconto"})
                copia(c, c);
    }
    Forms::showModal(d);
    // Read only after the modal form has closed. A Tag above 0 asks for a new search, as the
    // discount columns shown here may be out of date.
    if (d.Tag > 0) {
        LimparOrdenacao();
        ListarCheques();
    }
}

QString TFrPesCheque::LbCPFCNPJ(const QString& cpf, const QString& cnpj)
{
    return RelacaoCheques::LbCPFCNPJ(cpf, cnpj);
}

// Created on first use and then reused. The title function reads titulo_ while printing and puts
// each entry on its own line, so a later search changes the title without a new report.
report::Report& TFrPesCheque::ppReport1()
{
    if (!relatorio_)
        relatorio_ = RelacaoCheques::cheques(
            *pesquisa_, [this](const report::PrintContext&) { return titulo_.join(QLatin1Char('\n')); });
    return *relatorio_;
}
