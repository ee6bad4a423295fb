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
#include "cashbook/ParcelasLancamento.h"
#include "cashbook/UnCadLanc.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "portfolio/FormPesquisa.h"
#include "ui_UnPesquisaLancamentos.h"

#include <QPushButton>

using FiltroPesquisa::Filtro;

namespace {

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

} // namespace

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
    ui_->DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    FormPesquisa& p = *pesquisa_;
    p.setFiltros(filtros());
    p.setMoeda({QStringLiteral("VALOR")});
    const std::pair<const char*, const char*> titulos[] = {
        {"IN_PAGO", "Pago"},         {"NOME_PGTO", "Forma"},         {"DT_VENCIMENTO", "Vencimento"},
        {"DIAS", "Dias"},            {"VALOR", "Valor"},             {"DS_LANCAMENTO", "Descrição"},
        {"NRO_DOCUMENTO", "Documento"}, {"NR_PARCELA", "Par"},       {"NR_PARCELAS", "De"},
        {"NOME_CLIENTE", "Fornecedor"}, {"DESC_ORI", "Origem"},      {"OBS_LANCAMENTO", "Observação"},
        {"DT_PAGAMENTO", "Pagamento"}, {"NOME_USU", "Usuário"},      {"DT_CADASTRO", "Cadastro"},
        {"DT_ALTERACAO", "Alteração"}};
    std::vector<FormPesquisa::Coluna> colunas;
    for (const auto& [campo, titulo] : titulos) {
        p.setTitulo(QString::fromUtf8(campo), QString::fromUtf8(titulo));
        int w = 85;
        const QString c = QString::fromUtf8(campo);
        if (c == QLatin1String("IN_PAGO") || c == QLatin1String("DIAS") || c.startsWith(QLatin1String("NR_PARC")))
            w = 40;
        else if (c == QLatin1String("DS_LANCAMENTO") || c == QLatin1String("NOME_CLIENTE") ||
                 c == QLatin1String("OBS_LANCAMENTO"))
            w = 170;
        else if (c.startsWith(QLatin1String("DT_CAD")) || c.startsWith(QLatin1String("DT_ALT")))
            w = 130;
        colunas.push_back({c, w});
    }
    p.setCorLinha([](const MemTable& t, int r) {
        return corDaLinha(t.value(r, QStringLiteral("IN_PAGO")).toString(),
                          t.field(r, QStringLiteral("DT_VENCIMENTO")).asDate(), Clock::today());
    });
    p.addGrid(ui_->DBGrid1, colunas, FormPesquisa::Ordenacao::Alterna);
    p.addTotal(ui_->EdRegistros);
    p.addTotal(ui_->EdValorTotal, QStringLiteral("VALOR"));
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

void TFrPesLancamentos::FormShow()
{
    ui_->RzPageControl1->setCurrentWidget(ui_->TsResultado);
    FormPesquisa& p = *pesquisa_;
    // the paid state: fixed items, "Não Pago" unless another was kept
    ValueCombo* sit = ui_->CbSituacao;
    sit->clear();
    sit->addValue(QStringLiteral("Todas"), QStringLiteral("0"));
    sit->addValue(QStringLiteral("Não Pago"), QStringLiteral("N"));
    sit->addValue(QStringLiteral("Pago"), QStringLiteral("S"));
    const QString guardado = DM->ArqIni.readString(QLatin1String(Secao), QStringLiteral("CbSituacao"), QStringLiteral("N"));
    const int i = sit->indexOfValue(guardado);
    sit->setCurrentIndex(i >= 0 ? i : 0);
    p.preencherCombo(ui_->CbOrigem, QStringLiteral("Todas"),
                     QStringLiteral("SELECT COD_ORI, DESC_ORI FROM ORIGEM ORDER BY DESC_ORI"), QStringLiteral("DESC_ORI"),
                     QStringLiteral("COD_ORI"));
    p.preencherCombo(ui_->CbCliente, QStringLiteral("Todos"),
                     QStringLiteral("SELECT COD_CLI, NOME FROM CLIENTE WHERE COD_CLI IN "
                                    "(SELECT COD_CLI FROM LANCAMENTOS) ORDER BY NOME"),
                     QStringLiteral("NOME"), QStringLiteral("COD_CLI"));
    p.preencherCombo(ui_->CbForma, QStringLiteral("Todas"),
                     QStringLiteral("SELECT ID_PGTO, NOME_PGTO FROM CONTAS_FORMA_PGTO ORDER BY NOME_PGTO"),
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

void TFrPesLancamentos::ListarLancamentos()
{
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
    QrListaLanc.close();
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(QStringLiteral("Relação de Despesas "));
    QString sql = QLatin1String(Selecao);
    if (!c.vazio())
        sql += QStringLiteral(" AND ") + c.where();
    sql += QStringLiteral(" ORDER BY L.DT_VENCIMENTO, Cliente.NOME");
    QrListaLanc.setSql(sql);
    QrListaLanc.clearParams();
    for (const auto& [nome, valor] : c.parametros)
        QrListaLanc.setParam(nome, valor);
    legenda_ = c.legenda;
    if (pesquisa_->listar(QrListaLanc) > 0)
        ppReport1().setDocumentName(legenda_);
    pesquisa_->lembrarCombos({ui_->CbOrigem, ui_->CbSituacao});
}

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
    const QVariant id = pesquisa_->valorAtual(QStringLiteral("ID_LANCAMENTO"));
    if (!id.isValid() || id.isNull())
        return;
    abrirLancamento(id.toInt());
    pesquisa_->limparOrdenacao();
    ListarLancamentos();
    pesquisa_->posicionar(QStringLiteral("ID_LANCAMENTO"), id);
}

void TFrPesLancamentos::BuNovoClick()
{
    abrirLancamento(0);
    ListarLancamentos();
}

void TFrPesLancamentos::marcar(bool pago)
{
    const QDateTime quando = Clock::now();
    if (!ConfirmaAlteracao())
        return;
    QList<int> ids;
    if (pesquisa_->aberta()) {
        const QString alvo = pago ? QStringLiteral("S") : QStringLiteral("N");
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

void TFrPesLancamentos::BuImprimirClick()
{
    if (pesquisa_->aberta() && pesquisa_->registros() > 0)
        pesquisa_->imprimir(ppReport1());
}

void TFrPesLancamentos::BuExcelClick()
{
    pesquisa_->excel();
}

report::Report& TFrPesLancamentos::ppReport1()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrPesLancamentos::montarRelatorio()
{
    relatorio_ = std::make_unique<report::Report>();
    report::Report& r = *relatorio_;
    r.setDocumentName(QStringLiteral("Relação de Lançamento de Despesas"));
    r.setData(CdListaLanc());
    r.setMargins(6.35);
    r.setFont(QStringLiteral("DejaVu Sans"), 8);
    r.title()
        .calc([this](const report::PrintContext&) { return legenda_; }, 0, 0)
        .size(14)
        .bold()
        .center()
        .wrap();
    report::Band& h = r.pageHeader();
    h.bold();
    h.text(QStringLiteral("Fornecedor"), 0, 40);
    h.text(QStringLiteral("Pago"), 41, 8);
    h.text(QStringLiteral("Valor"), 50, 22).right();
    h.text(QStringLiteral("Número"), 74, 22);
    h.text(QStringLiteral("Descrição"), 97, 42);
    h.text(QStringLiteral("Parcela"), 140, 13);
    h.text(QStringLiteral("Forma de Pagamento"), 154, 0);
    h.line().atBottom();
    auto& g = r.addGroup(QStringLiteral("DT_VENCIMENTO"));
    g.header().text(QStringLiteral("Vencimento:"), 0, 20).bold();
    g.header().field(QStringLiteral("DT_VENCIMENTO"), 21, 60).format(QStringLiteral("dd/mm/yyyy dddd")).bold();
    report::Band& d = r.detail();
    d.field(QStringLiteral("NOME_CLIENTE"), 0, 40).wrap();
    d.field(QStringLiteral("IN_PAGO"), 41, 8);
    d.field(QStringLiteral("VALOR"), 50, 22).format(QStringLiteral("#,0.00;-#,0.00")).right();
    d.field(QStringLiteral("NRO_DOCUMENTO"), 74, 22);
    d.field(QStringLiteral("DS_LANCAMENTO"), 97, 42).wrap();
    d.calc([](const report::PrintContext& c) {
        return c.field(QStringLiteral("NR_PARCELA")).asString() + QStringLiteral("/") +
               c.field(QStringLiteral("NR_PARCELAS")).asString();
    }, 140, 13);
    d.field(QStringLiteral("NOME_PGTO"), 154, 0).wrap();
    report::Band& s = r.summary();
    s.text(QStringLiteral("Documentos"), 0, 25).top(2).bold();
    s.count(26, 20).format(QStringLiteral("#,0;-#,0")).top(2);
    s.text(QStringLiteral("Valor Total"), 80, 25).top(2).bold();
    s.sum(QStringLiteral("VALOR"), 106, 35).format(QStringLiteral("$#,0.00;-$#,0.00")).top(2).right();
    r.pageFooter().printDateTime(0, 60);
    r.pageFooter().pageOfPages(150, 0).right();
}
