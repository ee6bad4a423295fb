/*
 * Searches titles and offers the same rows in two grids, a plain one and one with interest, fine,
 * fee and final value. ListarTitulos builds a statement from the filters and the chosen order and
 * runs it through QrListaTitulos; BuEditarClick later runs that query again instead of reading the
 * controls. The charges come straight from the TITULO row and are not computed here. FormShow
 * hides the second grid's tab unless DM->UsarCobranca is set.
 */
#include "portfolio/UnPesquisaTitulos.h"

#include "base/Mascaras.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/FormPesquisa.h"
#include "core/UnDm.h"
#include "portfolio/EditarTitulo.h"
#include "portfolio/RelacaoCheques.h"
#include "ui_UnPesquisaTitulos.h"

#include <QPushButton>

using FiltroPesquisa::Filtro;

namespace {

const char* const Secao = "PesquisaTitulo";

// Must end before any WHERE or ORDER BY, because ListarTitulos appends both. Cliente is not
// joined: the client filter compares TITULO.cod_cli directly, and neither grid shows a client
// name.
const char* const Selecao =
    "SELECT TITULO.*, SitCheque.DESC_SIT, Origem.DESC_ORI "
    "FROM TITULO INNER JOIN SitCheque ON SitCheque.COD_SIT = TITULO.COD_SIT "
    "LEFT JOIN Origem ON Origem.COD_ORI = TITULO.COD_ORI";

using Grade = std::vector<FormPesquisa::ColunaGrade>;

// the plain list
const Grade GradeLista = {
    {.campo = "Nome", .titulo = "Titular", .largura = 230},
    {.campo = "NUM_TIT", .titulo = "Título", .largura = 90},
    {.campo = "Valor", .largura = 95, .tipo = ColType::Money, .total = "EdValorTotal"},
    {.campo = "Vencimento", .largura = 90},
    {.campo = "Emissao", .titulo = "Emissão", .largura = 90},
    {.campo = "Destino", .largura = 180},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 110},
};

// the list with interest
const Grade GradeJuro = {
    {.campo = "Nome", .titulo = "Titular", .largura = 200},
    {.campo = "NUM_TIT", .titulo = "Título", .largura = 80},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 100},
    {.campo = "Emissao", .titulo = "Emissão", .largura = 85},
    {.campo = "Vencimento", .largura = 85},
    {.campo = "Valor", .largura = 90, .tipo = ColType::Money},
    {.campo = "ValorJuro", .titulo = "Valor Juro", .largura = 90, .tipo = ColType::Money, .total = "EdTotalJuro"},
    {.campo = "ValorMulta", .titulo = "Valor Multa", .largura = 90, .tipo = ColType::Money, .total = "EdTotalMulta"},
    {.campo = "ValorTaxa", .titulo = "Valor Taxa", .largura = 90, .tipo = ColType::Money, .total = "EdTotalTaxa"},
    {.campo = "ValorFinal", .titulo = "Valor Final", .largura = 90, .tipo = ColType::Money,
     .total = "EdTotalValorFinal"},
};

} // namespace

std::vector<Filtro> TFrPesTitulo::filtros()
{
    // Each entry names its control, column, parameter and caption text. Parameter names must
    // differ, since all conditions share one statement: the three date ranges therefore use Dt1
    // and Dt2, Dt3 and Dt4, Dt5 and Dt6. A control name must match the object name in the form.
    return {
        Filtro::contem(QStringLiteral("EdTitular"), QStringLiteral("TITULO.Nome"), QStringLiteral("Titular"),
                       QStringLiteral(" do titular ")),
        // the title form keeps the CPF and CNPJ as masked
        Filtro::mascara(QStringLiteral("MeCPF"), QStringLiteral("TITULO.CPF"), QStringLiteral("CPF"),
                        QStringLiteral(" do CPF "), Mascaras::CpfVazio),
        Filtro::mascara(QStringLiteral("MeCNPJ"), QStringLiteral("TITULO.CNPJ"), QStringLiteral("CNPJ"),
                        QStringLiteral(" do CNPJ "), Mascaras::CnpjVazio),
        Filtro::igual(QStringLiteral("EdNumTit"), QStringLiteral("TITULO.NUM_TIT"), QStringLiteral("NumTit"),
                      QStringLiteral(" Título Nro ")),
        Filtro::valor(QStringLiteral("EdValorTitulo"), QStringLiteral("TITULO.Valor"), QStringLiteral("ValorRef"),
                      QStringLiteral(" no valor de ")),
        Filtro::datas(QStringLiteral("MeDtVenctoINI"), QStringLiteral("MeDtVenctoFIM"),
                      QStringLiteral("TITULO.Vencimento"), QStringLiteral("Dt1"), QStringLiteral("Dt2"),
                      QStringLiteral(" com Vencimento entre ")),
        Filtro::datas(QStringLiteral("MeDtEmiINI"), QStringLiteral("MeDtEmiFIM"), QStringLiteral("TITULO.Emissao"),
                      QStringLiteral("Dt3"), QStringLiteral("Dt4"), QStringLiteral(" com Emissão entre ")),
        // always shown, always used
        Filtro::datas(QStringLiteral("MeDtProxCobranIni"), QStringLiteral("MeDtProxCobranFIM"),
                      QStringLiteral("TITULO.ProximaCobranca"), QStringLiteral("Dt5"), QStringLiteral("Dt6"),
                      QStringLiteral(" com Próxima Cobrança entre ")),
        Filtro::combo(QStringLiteral("CbOrigem"), QStringLiteral("TITULO.COD_ORI"), QStringLiteral("Origem"),
                      QStringLiteral(" Origem: ")),
        Filtro::contem(QStringLiteral("EdDestino"), QStringLiteral("TITULO.Destino"), QStringLiteral("Destino"),
                       QStringLiteral(" Destino: ")),
        Filtro::contem(QStringLiteral("EdObs"), QStringLiteral("TITULO.Observacao"), QStringLiteral("Obs"),
                       QStringLiteral(" Obs: ")),
        Filtro::combo(QStringLiteral("CbSituacao"), QStringLiteral("TITULO.cod_sit"), QStringLiteral("Situacao"),
                      QStringLiteral(" Situação: ")),
        Filtro::combo(QStringLiteral("CbCliente"), QStringLiteral("TITULO.cod_cli"), QStringLiteral("Cliente"),
                      QStringLiteral(" Cliente: ")),
    };
}

TFrPesTitulo::TFrPesTitulo(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrPesTitulo>()), pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    ui_->MeCPF->setMask(Mascaras::Cpf);
    ui_->MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* d : {ui_->MeDtEmiINI, ui_->MeDtEmiFIM, ui_->MeDtVenctoINI, ui_->MeDtVenctoFIM,
                        ui_->MeDtProxCobranIni, ui_->MeDtProxCobranFIM})
        d->setMask(QStringLiteral("99/99/9999"));
    // Done while currentIndexChanged is still unconnected; otherwise a change of index here could
    // run a query during construction.
    ui_->CbOrdem->setCurrentIndex(0);

    FormPesquisa& p = *pesquisa_;
    p.setFiltros(filtros());
    // Both grids belong to the same pesquisa_, so one listing serves both. The sum of Valor is
    // assigned in this grid's columns alone; GradeJuro names totals just for the charges and the
    // final value.
    p.addGrid(ui_->RzDBGrid1, GradeLista, FormPesquisa::Ordenacao::Nenhuma);
    p.addGrid(ui_->RzDBGrid2, GradeJuro, FormPesquisa::Ordenacao::Nenhuma);
    p.addTotal(ui_->EdRegistros);
    p.setBotoesResultado({ui_->BuEditar, ui_->BuImprimir, ui_->BuExcel});
    p.fechar();
    installConventions();

    Application::onClick(ui_->BuLocalizar, this, &TFrPesTitulo::ListarTitulos);
    Application::onClick(ui_->BuEditar, this, &TFrPesTitulo::BuEditarClick);
    Application::onClick(ui_->BuImprimir, this, &TFrPesTitulo::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrPesTitulo::BuExcelClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
    // The grids are added with Ordenacao::Nenhuma, so the order comes from the statement and a new
    // choice has to run the query again.
    Application::connectGuarded(ui_->CbOrdem, &QComboBox::currentIndexChanged, this, &TFrPesTitulo::ListarTitulos);
    Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrPesTitulo::BuEditarClick);
}

TFrPesTitulo::~TFrPesTitulo() = default;

MemTable& TFrPesTitulo::CdListaTitulos()
{
    return pesquisa_->lista();
}

void TFrPesTitulo::FormShow()
{
    // The plain list is selected before the other tab may be hidden, so the form does not open on
    // a hidden page.
    ui_->RzPageControl1->setCurrentWidget(ui_->TsResultado);
    // Evaluated at each showing and not in the constructor, so a changed setting takes effect the
    // next time the form is shown. The tab is found through its page, which keeps this right if
    // the tabs are reordered.
    ui_->RzPageControl1->setTabVisible(ui_->RzPageControl1->indexOf(ui_->TsResultadoJuro), DM->UsarCobranca);
    // the filter combos: situations, origins, clients
    pesquisa_->preencherSituacoes(ui_->CbSituacao);
    pesquisa_->preencherOrigens(ui_->CbOrigem);
    pesquisa_->preencherClientes(ui_->CbCliente);
    // Rows of an earlier showing are dropped, so the form opens with an empty result beside its
    // cleared text fields.
    pesquisa_->fechar();
    ui_->EdTitular->clear();
    ui_->MeCPF->setEditText(QString());
    ui_->MeCNPJ->setEditText(QString());
    for (QLineEdit* e : {ui_->EdNumTit, ui_->EdDestino, ui_->EdObs})
        e->clear();
    ui_->EdTitular->setFocus();
}

void TFrPesTitulo::FormClose()
{
    // There is no ordering to clear first, as the other searches do, because neither grid here
    // sorts.
    pesquisa_->fechar();
}

void TFrPesTitulo::ListarTitulos()
{
    // The old list is closed before the new statement is built, so rows of a previous search do
    // not stay beside new filters.
    pesquisa_->fechar();
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(QStringLiteral("Relação de Títulos"));
    QString sql = QLatin1String(Selecao);
    // With no filter filled in there is no WHERE, and the search covers the whole table.
    if (!c.vazio())
        sql += QStringLiteral(" WHERE ") + c.where();
    // Due dates run from latest to earliest in both orders; the choice is whether they or the
    // names come first. Any index but 1 gives the order by name.
    sql += ui_->CbOrdem->currentIndex() == 1 ? QStringLiteral(" ORDER BY TITULO.Vencimento DESC, TITULO.Nome")
                                             : QStringLiteral(" ORDER BY TITULO.Nome, TITULO.Vencimento DESC");
    legenda_ = c.legenda;
    // The heading and the document name change only when rows were found, so after an empty search
    // they still belong to the last list that had some, while legenda_ already describes the new
    // search.
    if (pesquisa_->listar(QrListaTitulos, sql, c.parametros) > 0) {
        titulo_ = QStringList{legenda_};
        ppReport1().setDocumentName(legenda_);
    }
    // Reached after an empty search as well, so the origin and situation are remembered whatever
    // was found.
    pesquisa_->lembrarCombos({ui_->CbOrigem, ui_->CbSituacao});
}

void TFrPesTitulo::BuEditarClick()
{
    if (!pesquisa_->aberta())
        return;
    // The statement selects TITULO.* without aliases, so the key has its table name ID_TIT here,
    // not id as in the joint list.
    const QVariant id = pesquisa_->valorAtual(QStringLiteral("ID_TIT"));
    // A missing current row or a null key ends the edit before a number is made from it; toInt
    // would turn either into 0.
    if (!id.isValid() || id.isNull())
        return;
    TituloDaPesquisa t;
    t.id = id.toInt();
    // Passed on as text, so a title without a client gives an empty string and not the number 0.
    t.cliente = pesquisa_->valorAtual(QStringLiteral("cod_cli")).toString();
    t.numero = pesquisa_->valorAtual(QStringLiteral("NUM_TIT")).toString();
    // When the editor reports false, the list and its current row are left untouched and no query
    // runs.
    if (!editarTituloPesquisa(t))
        return;
    // the last statement again, with its parameters: what was typed since is
    // not searched, the caption and the remembered combos stay
    pesquisa_->listar(QrListaTitulos);
    // The new listing replaces the rows, so the edited title is found again by the key read before
    // the editor opened.
    pesquisa_->posicionar(QStringLiteral("ID_TIT"), id);
}

void TFrPesTitulo::BuImprimirClick()
{
    pesquisa_->imprimir(ppReport1());
}

void TFrPesTitulo::BuExcelClick()
{
    pesquisa_->excel();
}

report::Report& TFrPesTitulo::ppReport1()
{
    // Created by the first search that finds rows, or by the first caller that asks for it. The
    // callback captures this, which holds because the form owns the report; it joins titulo_ with
    // line breaks, so each entry starts a new heading line, and ListarTitulos supplies a single
    // entry.
    if (!relatorio_)
        relatorio_ = RelacaoCheques::titulos(
            *pesquisa_, [this](const report::PrintContext&) { return titulo_.join(QLatin1Char('\n')); });
    return *relatorio_;
}
