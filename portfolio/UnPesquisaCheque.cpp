#include "portfolio/UnPesquisaCheque.h"

#include "base/db/DbError.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/UnDm.h"
#include "portfolio/EditarCheque.h"
#include "portfolio/FormPesquisa.h"
#include "portfolio/UniDescontoCheques.h"
#include "ui_UnPesquisaCheque.h"

#include <QPushButton>

using FiltroPesquisa::Filtro;

namespace {

const char* const Secao = "Pesquisa";
const char* const MascaraCPF = "999.999.999-99";
const char* const MascaraCNPJ = "99.999.999/9999-99";
const char* const MascaraData = "99/99/9999";

const char* const Selecao =
    "SELECT Cheque.*, SitCheque.DESC_SIT, Origem.DESC_ORI, Cliente.Nome AS NomeCliente "
    "FROM Cheque INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
    "LEFT JOIN Origem ON Origem.COD_ORI = Cheque.COD_ORI "
    "LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli";

bool usarProximaCobranca()
{
    Query q(QStringLiteral("SELECT * FROM Config"));
    q.open();
    return !q.isEmpty() && q.hasField(QStringLiteral("UsarProximaCobranca")) &&
           q.field(QStringLiteral("UsarProximaCobranca")).asInteger() == 1;
}

} // namespace

std::vector<Filtro> TFrPesCheque::filtros(bool proximaCobranca)
{
    const QString cpfVazio = QStringLiteral("   .   .   -  ");
    const QString cnpjVazio = QStringLiteral("  .   .   /    -  ");
    std::vector<Filtro> f = {
        Filtro::contem(QStringLiteral("EdTitular"), QStringLiteral("Cheque.Nome"), QStringLiteral("Titular"),
                       QStringLiteral(" do titular ")),
        Filtro::mascara(QStringLiteral("MeCPF"), QStringLiteral("Cheque.CPF"), QStringLiteral("CPF"),
                        QStringLiteral(" do CPF "), cpfVazio),
        Filtro::mascara(QStringLiteral("MeCNPJ"), QStringLiteral("Cheque.CNPJ"), QStringLiteral("CNPJ"),
                        QStringLiteral(" do CNPJ "), cnpjVazio),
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

TFrPesCheque::TFrPesCheque(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrPesCheque>()), pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    ui_->MeCPF->setMask(QLatin1String(MascaraCPF));
    ui_->MeCNPJ->setMask(QLatin1String(MascaraCNPJ));
    for (MaskEdit* d : {ui_->MeDtEmiINI, ui_->MeDtEmiFIM, ui_->MeDtVenctoINI, ui_->MeDtVenctoFIM,
                        ui_->MeDtLancamentoIni, ui_->MeDtLancamentoFim, ui_->MeDtAlteradoIni, ui_->MeDtAlteradoFim,
                        ui_->MeDtProxCobranIni, ui_->MeDtProxCobranFIM})
        d->setMask(QLatin1String(MascaraData));
    ui_->CbOrdem->setCurrentIndex(0);
    ui_->DBGrid2->setSelectionMode(QAbstractItemView::ExtendedSelection);

    using C = FormPesquisa::Coluna;
    FormPesquisa& p = *pesquisa_;
    p.setMoeda({QStringLiteral("Valor"), QStringLiteral("ValorJuro"), QStringLiteral("ValorTaxa"),
                QStringLiteral("ValorMulta"), QStringLiteral("ValorFinal"), QStringLiteral("ValorJuroDesconto"),
                QStringLiteral("ValorLiquidoDesconto")});
    const std::pair<const char*, const char*> titulos[] = {
        {"Nome", "Titular"}, {"Emissao", "Emissão"}, {"DESC_SIT", "Situação"}, {"NomeCliente", "Nome do Cliente"},
        {"Observacao", "Observação"}, {"DT_CADASTRO", "Cadastro"}, {"DT_ALTERACAO", "Alteração"},
        {"ValorJuro", "Valor Juro"}, {"ValorMulta", "Valor Multa"}, {"ValorTaxa", "Valor Taxa"},
        {"ValorFinal", "Valor Final"}, {"DataBaseDesconto", "Data Base"}, {"LoteDesconto", "Lote"},
        {"DiasJuroDesconto", "Dias"}, {"ValorJuroDesconto", "Juro"}, {"ValorLiquidoDesconto", "Liquido"}};
    for (const auto& [campo, titulo] : titulos)
        p.setTitulo(QString::fromUtf8(campo), QString::fromUtf8(titulo));
    auto cols = [](std::initializer_list<const char*> nomes) {
        // pixels of the wider columns
        static const std::pair<const char*, int> larguras[] = {
            {"Nome", 190}, {"NomeCliente", 170}, {"Observacao", 150}, {"Destino", 120}, {"DT_CADASTRO", 130},
            {"DT_ALTERACAO", 130}, {"Cheque", 65}, {"Banco", 50}, {"Conta", 90}, {"DESC_SIT", 95}};
        std::vector<C> v;
        for (const char* n : nomes) {
            int w = 85;
            for (const auto& [campo, px] : larguras)
                if (qstrcmp(campo, n) == 0)
                    w = px;
            v.push_back(C{QString::fromLatin1(n), w});
        }
        return v;
    };
    p.addGrid(ui_->DBGrid1,
              cols({"Nome", "Cheque", "Conta", "Banco", "Valor", "Vencimento", "Emissao", "Destino", "DESC_SIT",
                    "NomeCliente", "Observacao", "DT_CADASTRO", "DT_ALTERACAO"}),
              FormPesquisa::Ordenacao::Alterna);
    p.addGrid(ui_->RzDBGrid2,
              cols({"Nome", "Cheque", "DESC_SIT", "Emissao", "Vencimento", "Valor", "ValorJuro", "ValorMulta",
                    "ValorTaxa", "ValorFinal", "NomeCliente"}),
              FormPesquisa::Ordenacao::Simples);
    p.addGrid(ui_->DBGrid2,
              cols({"NomeCliente", "Nome", "Cheque", "DESC_SIT", "DataBaseDesconto", "Vencimento", "LoteDesconto",
                    "DiasJuroDesconto", "Valor", "ValorJuroDesconto", "ValorLiquidoDesconto"}),
              FormPesquisa::Ordenacao::Alterna);
    p.addTotal(ui_->EdRegistros);
    p.addTotal(ui_->EdValorTotal, QStringLiteral("Valor"));
    p.addTotal(ui_->EdTotalTaxa, QStringLiteral("ValorTaxa"));
    p.addTotal(ui_->EdTotalJuro, QStringLiteral("ValorJuro"));
    p.addTotal(ui_->EdTotalMulta, QStringLiteral("ValorMulta"));
    p.addTotal(ui_->EdTotalValorFinal, QStringLiteral("ValorFinal"));
    p.addTotal(ui_->EdValorTotalDesconto, QStringLiteral("Valor"));
    p.addTotal(ui_->EdTotalJuroDesconto, QStringLiteral("ValorJuroDesconto"));
    p.addTotal(ui_->EdTotalLiquidoDesconto, QStringLiteral("ValorLiquidoDesconto"));
    p.setBotoesResultado({ui_->BuEditar, ui_->BuImprimir, ui_->BuExcel});
    p.fechar();
    installConventions();

    auto liga = [this](QPushButton* b, void (TFrPesCheque::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { Application::guarded([&] { (this->*fn)(); }); });
    };
    liga(ui_->BuLocalizar, &TFrPesCheque::ListarCheques);
    liga(ui_->BuEditar, &TFrPesCheque::BuEditarClick);
    liga(ui_->BuNovo, &TFrPesCheque::BuNovoClick);
    liga(ui_->BuImprimir, &TFrPesCheque::BuImprimirClick);
    liga(ui_->BuExcel, &TFrPesCheque::BuExcelClick);
    liga(ui_->BuDescontar, &TFrPesCheque::BuDescontarClick);
    liga(ui_->BuSelecionarTodos, &TFrPesCheque::BuSelecionarTodosClick);
    liga(ui_->BuDesmarcarTodos, &TFrPesCheque::BuDesmarcarTodosClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->CbOrdem, &QComboBox::currentIndexChanged, this,
            [this] { Application::guarded([this] { ListarCheques(); }); });
    connect(pesquisa_, &FormPesquisa::duploClique, this, [this] { Application::guarded([this] { BuEditarClick(); }); });
}

TFrPesCheque::~TFrPesCheque() = default;

MemTable& TFrPesCheque::CdListaCheques()
{
    return pesquisa_->lista();
}

void TFrPesCheque::ListaSituacao()
{
    pesquisa_->preencherCombo(ui_->CbSituacao, QStringLiteral("Todas"),
                              QStringLiteral("SELECT COD_SIT, DESC_SIT FROM SITCHEQUE ORDER BY DESC_SIT"),
                              QStringLiteral("DESC_SIT"), QStringLiteral("COD_SIT"));
}

void TFrPesCheque::ListaOrigem()
{
    pesquisa_->preencherCombo(ui_->CbOrigem, QStringLiteral("Todas"),
                              QStringLiteral("SELECT COD_ORI, DESC_ORI FROM ORIGEM ORDER BY DESC_ORI"),
                              QStringLiteral("DESC_ORI"), QStringLiteral("COD_ORI"));
}

void TFrPesCheque::ListaClientes()
{
    pesquisa_->preencherCombo(ui_->CbCliente, QStringLiteral("Todos"),
                              QStringLiteral("SELECT COD_CLI, NOME FROM CLIENTE ORDER BY NOME"), QStringLiteral("NOME"),
                              QStringLiteral("COD_CLI"));
}

void TFrPesCheque::FormShow()
{
    ui_->RzPageControl1->setCurrentWidget(ui_->TsResultado);
    ui_->RzPageControl1->setTabVisible(ui_->RzPageControl1->indexOf(ui_->TsResultadoJuro), DM->UsarCobranca);
    const bool prox = usarProximaCobranca();
    for (QWidget* w : {static_cast<QWidget*>(ui_->MeDtProxCobranIni), static_cast<QWidget*>(ui_->MeDtProxCobranFIM),
                       static_cast<QWidget*>(ui_->LbProxCobranca), static_cast<QWidget*>(ui_->LbProxCobrancaE)})
        w->setVisible(prox);
    pesquisa_->setFiltros(filtros(prox));
    ListaSituacao();
    ListaOrigem();
    ListaClientes();
    pesquisa_->fechar();
    ui_->EdTitular->clear();
    ui_->MeCPF->setEditText(QString());
    ui_->MeCNPJ->setEditText(QString());
    for (QLineEdit* e : {ui_->EdnumChq, ui_->EdBanco, ui_->EdConta, ui_->EdAgencia, ui_->EdDestino, ui_->EdObs})
        e->clear();
    if (v_cod_cli > 0) {
        ui_->CbCliente->setValue(QString::number(v_cod_cli));
        ListarCheques();
    } else {
        ui_->EdTitular->setFocus();
    }
}

void TFrPesCheque::FormClose()
{
    LimparOrdenacao();
    pesquisa_->fechar();
    v_cod_cli = 0;
}

void TFrPesCheque::LimparOrdenacao()
{
    pesquisa_->limparOrdenacao();
}

void TFrPesCheque::ListarCheques()
{
    LimparOrdenacao();
    pesquisa_->fechar();
    QrListaCheque.close();
    if (pesquisa_->filtros().empty())
        pesquisa_->setFiltros(filtros(ui_->MeDtProxCobranIni->isVisibleTo(this)));
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(QStringLiteral("Relação de Cheques"));
    QString sql = QLatin1String(Selecao);
    if (!c.vazio())
        sql += QStringLiteral(" WHERE ") + c.where();
    sql += ui_->CbOrdem->currentIndex() == 1 ? QStringLiteral(" ORDER BY Cheque.Vencimento DESC, Cheque.Nome")
                                             : QStringLiteral(" ORDER BY Cheque.Nome, Cheque.Vencimento DESC");
    QrListaCheque.setSql(sql);
    QrListaCheque.clearParams();
    for (const auto& [nome, valor] : c.parametros)
        QrListaCheque.setParam(nome, valor);
    legenda_ = c.legenda;
    if (pesquisa_->listar(QrListaCheque) > 0) {
        titulo_ = QStringList{legenda_};
        ppReport1().setDocumentName(legenda_);
    }
    pesquisa_->lembrarCombos({ui_->CbOrigem, ui_->CbSituacao});
}

void TFrPesCheque::BuEditarClick()
{
    if (!pesquisa_->aberta())
        return;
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
    if (!editarChequePesquisa(c))
        return;
    LimparOrdenacao();
    ListarCheques();
    pesquisa_->posicionar(QStringLiteral("id"), id);
}

void TFrPesCheque::BuNovoClick()
{
    const QVariant cli = ui_->CbCliente->value();
    const bool escolhido = cli.isValid() && cli.toString() != QLatin1String("0");
    if (!novoChequeDaPesquisa(escolhido ? cli.toString() : QString()))
        return;
    ListarCheques();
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

void TFrPesCheque::BuDescontarClick()
{
    if (!pesquisa_->aberta())
        return;
    TFrDescontoCheque& d = Forms::get<TFrDescontoCheque>();
    d.prepararAbertura(titulo_);
    MemTable& cd = d.CdCheques();
    MemTable& l = CdListaCheques();
    for (int r : pesquisa_->selecionadas(ui_->DBGrid2)) {
        const int n = cd.appendRow();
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
        if (!l.field(r, QStringLiteral("LoteDesconto")).isNull())
            for (const char* c : {"DataBaseDesconto", "LoteDesconto", "TaxaDesconto", "DiasJuroDesconto",
                                  "ValorJuroDesconto", "ValorLiquidoDesconto"})
                copia(c, c);
    }
    Forms::showModal(d);
    if (d.Tag > 0) {
        LimparOrdenacao();
        ListarCheques();
    }
}

QString TFrPesCheque::LbCPFCNPJ(const QString& cpf, const QString& cnpj)
{
    if (cpf.trimmed().size() == 14)
        return cpf;
    if (cnpj.trimmed().size() > 14)
        return cnpj;
    return QString();
}

report::Report& TFrPesCheque::ppReport1()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrPesCheque::montarRelatorio()
{
    relatorio_ = std::make_unique<report::Report>();
    report::Report& r = *relatorio_;
    r.setDocumentName(QStringLiteral("Relação de Cheques"));
    r.setData(CdListaCheques());
    r.setMargins(6.35);
    r.setFont(QStringLiteral("DejaVu Sans"), 8);
    report::OutputSettings& s = r.settings();
    s.email.enabled = true;
    s.email.fileName = QStringLiteral("Cheques");
    s.email.subject = QStringLiteral("Relação de Cheques");
    s.email.body = QStringLiteral("Relação gerado no sistema de controle de cheques VELT");
    s.pdf.author = QStringLiteral("Cheque VELT");
    s.pdf.title = QStringLiteral("Relação de Cheques");
    s.pdf.subject = QStringLiteral("Cheques");
    s.pdf.openAfter = true;
    r.title()
        .calc([this](const report::PrintContext&) { return titulo_.join(QLatin1Char('\n')); }, 0, 0)
        .font(QStringLiteral("Times New Roman"))
        .size(14)
        .bold()
        .center()
        .wrap();
    report::Band& h = r.pageHeader();
    h.bold();
    h.text(QStringLiteral("Ban"), 0, 8);
    h.text(QStringLiteral("Agência"), 9, 14);
    h.text(QStringLiteral("Conta"), 24, 16).right();
    h.text(QStringLiteral("Cheque"), 43, 12);
    h.text(QStringLiteral("Valor"), 56, 19).right();
    h.text(QStringLiteral("Vencimento"), 78, 21);
    h.text(QStringLiteral("Situação"), 100, 19);
    h.text(QStringLiteral("CPF/CNPJ"), 120, 27);
    h.text(QStringLiteral("Correntista"), 148, 30);
    h.text(QStringLiteral("Destino"), 179, 0);
    h.line().atBottom();
    report::Band& d = r.detail();
    d.field(QStringLiteral("Banco"), 0, 8);
    d.field(QStringLiteral("Agencia"), 9, 14);
    d.field(QStringLiteral("Conta"), 24, 16).right();
    d.field(QStringLiteral("Cheque"), 43, 12);
    d.field(QStringLiteral("Valor"), 56, 19).format(QStringLiteral("#,0.00;-#,0.00")).right();
    d.field(QStringLiteral("Vencimento"), 78, 21).format(QStringLiteral("dd/mm/yyyy"));
    d.field(QStringLiteral("DESC_SIT"), 100, 19);
    d.calc([](const report::PrintContext& c) {
        return LbCPFCNPJ(c.field(QStringLiteral("cpf")).asString(), c.field(QStringLiteral("cnpj")).asString());
    }, 120, 27);
    d.field(QStringLiteral("Nome"), 148, 30).wrap();
    d.field(QStringLiteral("Destino"), 179, 0).wrap();
    d.line().atBottom().dotted();
    report::Band& s2 = r.summary();
    s2.text(QStringLiteral("Valor Total"), 0, 22).top(2).bold();
    s2.sum(QStringLiteral("Valor"), 23, 35).format(QStringLiteral("$#,0.00;-$#,0.00")).top(2).right();
    s2.text(QStringLiteral("Número de Cheques"), 80, 40).top(2).bold();
    s2.count(121, 20).format(QStringLiteral("#,0;-#,0")).top(2);
    r.pageFooter().printDateTime(0, 60);
    r.pageFooter().pageOfPages(150, 0).right();
}
