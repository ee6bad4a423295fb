#include "portfolio/UnDeposito.h"

#include "base/Clock.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/CaixaTotal.h"
#include "core/Mensagem.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "portfolio/EditarCheque.h"
#include "base/ui/ListaEscolha.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/UnRemessaCustodia.h"
#include "ui_UnDeposito.h"

#include <optional>

namespace {

const QString Todas = QStringLiteral("Todas");
const QString MascaraData = QStringLiteral("99/99/9999");

QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

std::vector<MemColumn> colunasLista()
{
    auto col = [](const char* nome, ColType tipo, const QString& titulo, int largura, bool visivel = true) {
        MemColumn c;
        c.name = QString::fromLatin1(nome);
        c.type = tipo;
        c.title = titulo;
        c.width = largura;
        c.visible = visivel;
        return c;
    };
    // the grids' columns first, in their order; the rest hidden
    return {
        col("Vencimento", ColType::DateTime, QStringLiteral("Vencimento"), 12),
        col("Valor", ColType::Money, QStringLiteral("Valor"), 14),
        col("Cheque", ColType::String, QStringLiteral("Cheque"), 8),
        col("Banco", ColType::String, QStringLiteral("Banco"), 6),
        col("Agencia", ColType::String, QStringLiteral("Agência"), 8),
        col("Conta", ColType::String, QStringLiteral("Conta"), 10),
        col("NomeCorrentista", ColType::String, QStringLiteral("Correntista"), 22),
        col("DescSit", ColType::String, QStringLiteral("Situação"), 10),
        col("Emissao", ColType::DateTime, QStringLiteral("Emissão"), 12),
        col("Destino", ColType::String, QStringLiteral("Destino"), 16),
        col("NomeCli", ColType::String, QString(), 0, false),
        col("COD_SIT", ColType::Integer, QString(), 0, false),
        col("ID", ColType::Integer, QString(), 0, false),
    };
}

// A filled date edit as a date (nullopt when empty); false, after the box
// "A data não é válida!", when the text is no date.
bool dataDoEdit(MaskEdit* e, std::optional<QDate>& d)
{
    d.reset();
    if (e->isEmptyMask())
        return true;
    const QDate lida = TextoParaData(e->editText());
    if (!ValidaData(e->editText())) {
        e->setFocus();
        return false;
    }
    d = lida;
    return true;
}

} // namespace

TFrDeposito::TFrDeposito(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrDeposito>())
{
    ui_->setupUi(this);
    for (MaskEdit* e : {ui_->DtIni, ui_->DtFim, ui_->MeDtEmiINI, ui_->MeDtEmiFIM})
        e->setMask(MascaraData);
    CaixaTotal::estilo(ui_->EdTotalPendentes);
    CaixaTotal::estilo(ui_->EdTotalDepositar);

    ListaEscolha::Controles c;
    c.gradeOrigem = ui_->GrPendentes;
    c.gradeDestino = ui_->GrDepositar;
    c.incluir = ui_->BuIncluir1;
    c.incluirTodos = ui_->BuIncluirTodos;
    c.excluir = ui_->BuExcluir1;
    c.excluirTodos = ui_->BuExcluirTodos;
    c.seguemIncluir = {ui_->BuAlterarCheque};
    c.seguemExcluir = {ui_->BuDepositar};
    c.totalOrigem = ui_->EdTotalPendentes;
    c.totalDestino = ui_->EdTotalDepositar;
    lista_ = new ListaEscolha(c, this);
    lista_->definirColunas(colunasLista(), {QStringLiteral("Vencimento"), QStringLiteral("NomeCorrentista"),
                                            QStringLiteral("Cheque")},
                           QStringLiteral("ID"), QStringLiteral("Valor"));
    installConventions();

    Application::onClick(ui_->BuListar, this, &TFrDeposito::BuListarClick);
    Application::onClick(ui_->BuAlterarCheque, this, &TFrDeposito::BuAlterarChequeClick);
    Application::onClick(ui_->BuDepositar, this, &TFrDeposito::BuDepositarClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });

    // the default period, once
    ui_->DtIni->setEditText(textoData(MenorDataPendente()));
    ui_->DtFim->setEditText(textoData(Clock::today()));
    ui_->EdDestinoFiltro->clear();
    ui_->MeDtEmiINI->setEditText(QString());
    ui_->MeDtEmiFIM->setEditText(QString());
}

TFrDeposito::~TFrDeposito() = default;

const MemTable& TFrDeposito::CdChPendentes() const
{
    return lista_->origem();
}

const MemTable& TFrDeposito::CdDepositar() const
{
    return lista_->destino();
}

QDate TFrDeposito::MenorDataPendente()
{
    Query& q = DM->QrPesquisaGeral;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(" Select count(*) as NCHeques, min(Vencimento) as Primeiro from Cheque where cod_sit = 1 "));
    q.open();
    const QDate hoje = Clock::today();
    QDate r = hoje;
    if (q.field(QStringLiteral("NCHeques")).asInteger() >= 1) {
        const QDate primeiro = q.field(QStringLiteral("Primeiro")).asDate();
        if (primeiro.isValid() && primeiro <= hoje)
            r = primeiro;
    }
    q.close();
    return r;
}

void TFrDeposito::FormShow()
{
    lista_->desabilitar();
    ui_->EdDestino->clear();
    QrListaCheques.close();
    ListarOrigem();
    ListarSituacaoPendente();
    ListarSituacaoRecebido();
    ui_->DtIni->setFocus();
}

void TFrDeposito::FormClose()
{
    lista_->limpar();
}

void TFrDeposito::ListarOrigem()
{
    Query& q = DM->QrListaOrigem;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(" Select * from Origem order by DESC_ORI "));
    q.open();
    ui_->CbListaOrigem->clear();
    ui_->CbListaOrigem->addValue(Todas, QStringLiteral("0"));
    for (q.first(); !q.eof(); q.next())
        ui_->CbListaOrigem->addValue(q.field(QStringLiteral("DESC_ORI")).asString(),
                                     q.field(QStringLiteral("COD_ORI")).asString());
    ui_->CbListaOrigem->setCurrentIndex(0);
}

void TFrDeposito::ListarSituacaoPendente()
{
    Query& q = DM->QrListaSitucao;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(" Select * from SitCheque order by DESC_SIT "));
    q.open();
    ValueCombo* cb = ui_->CbSituacaoLista;
    cb->clear();
    cb->addValue(Todas, QStringLiteral("0"));
    for (q.first(); !q.eof(); q.next())
        cb->addValue(q.field(QStringLiteral("DESC_SIT")).asString(), q.field(QStringLiteral("COD_SIT")).asString());
    const int i = cb->indexOfValue(QStringLiteral("1"));
    cb->setCurrentIndex(i > 0 ? i : 0);
}

void TFrDeposito::ListarSituacaoRecebido()
{
    Query& q = DM->QrListaSitucao;
    ValueCombo* cb = ui_->CbSituacaoDestino;
    cb->clear();
    for (q.first(); !q.eof(); q.next())
        cb->addValue(q.field(QStringLiteral("DESC_SIT")).asString(), q.field(QStringLiteral("COD_SIT")).asString());
    const int i = cb->indexOfValue(QStringLiteral("2"));
    cb->setCurrentIndex(i >= 0 ? i : 0);
}

QString TFrDeposito::GetCodOrigemCheque() const
{
    const QVariant v = ui_->CbListaOrigem->value();
    return v.isValid() ? v.toString() : QStringLiteral("0");
}

QString TFrDeposito::getSituacaoOrigem() const
{
    const QVariant v = ui_->CbSituacaoLista->value();
    return v.isValid() ? v.toString() : QStringLiteral("0");
}

QString TFrDeposito::getSituacaoDestino() const
{
    const QVariant v = ui_->CbSituacaoDestino->value();
    return v.isValid() ? v.toString() : QStringLiteral("0");
}

void TFrDeposito::BuListarClick()
{
    lista_->limpar();
    std::optional<QDate> emiIni, emiFim, vencIni, vencFim;
    if (!dataDoEdit(ui_->DtIni, vencIni) || !dataDoEdit(ui_->DtFim, vencFim) ||
        !dataDoEdit(ui_->MeDtEmiINI, emiIni) || !dataDoEdit(ui_->MeDtEmiFIM, emiFim))
        return;

    Query& q = QrListaCheques;
    q.close();
    q.clearSql();
    q.clearParams();
    q.addLine(QStringLiteral(" SELECT RTrim(Cliente.nome) AS NomeCli, RTrim(SitCheque.DESC_SIT) AS DescSit, "));
    q.addLine(QStringLiteral("        Cheque.ID, Cheque.COD_SIT, Cheque.Banco, Cheque.Agencia, Cheque.Conta, Cheque.Cheque, "));
    q.addLine(QStringLiteral("        Cheque.Emissao, Cheque.Vencimento, Cheque.Valor, "));
    q.addLine(QStringLiteral("        Cheque.Destino, RTrim(Cheque.Nome) AS NomeCorrentista "));
    q.addLine(QStringLiteral(" FROM Cheque LEFT JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "));
    q.addLine(QStringLiteral("             LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli "));
    q.addLine(QStringLiteral(" WHERE 1 = 1 "));
    if (getSituacaoOrigem() != QLatin1String("0")) {
        q.addLine(QStringLiteral(" AND Cheque.cod_sit = :CodSit "));
        q.setParam(QStringLiteral("CodSit"), getSituacaoOrigem().toInt());
    }
    if (GetCodOrigemCheque() != QLatin1String("0")) {
        q.addLine(QStringLiteral(" AND Cheque.COD_ORI = :CodOri "));
        q.setParam(QStringLiteral("CodOri"), GetCodOrigemCheque().toInt());
    }
    if (!ui_->EdDestinoFiltro->text().trimmed().isEmpty()) {
        q.addLine(QStringLiteral(" AND Cheque.Destino LIKE :Destino "));
        q.setParam(QStringLiteral("Destino"), QStringLiteral("%") + ui_->EdDestinoFiltro->text() + QStringLiteral("%"));
    }
    if (emiIni && emiFim) {
        q.addLine(QStringLiteral(" AND Cheque.Emissao BETWEEN :Dt3 AND :Dt4 "));
        q.setParam(QStringLiteral("Dt3"), *emiIni);
        q.setParam(QStringLiteral("Dt4"), *emiFim);
    }
    if (vencIni && vencFim) {
        q.addLine(QStringLiteral(" AND Cheque.Vencimento BETWEEN :DtIni AND :DtFim "));
        q.setParam(QStringLiteral("DtIni"), *vencIni);
        q.setParam(QStringLiteral("DtFim"), *vencFim);
    }
    q.addLine(QStringLiteral(" ORDER BY Cheque.Vencimento "));
    q.open();
    if (q.isEmpty()) {
        q.close();
        MsgNaoEncontrou();
        return;
    }
    ui_->GbPendentes->setTitle(QStringLiteral("Cheques na Situação: ") + ui_->CbSituacaoLista->currentText());
    lista_->carregar(q);
    q.close();
}

void TFrDeposito::BuAlterarChequeClick()
{
    if (lista_->origem().isEmpty())
        return;
    const int linha = ui_->GrPendentes->currentRecord();
    const QVariant id = lista_->origem().value(linha < 0 ? 0 : linha, QStringLiteral("ID"));
    if (!editarChequeDeposito(id.toInt()))
        return;
    BuListarClick();
    lista_->localizarOrigem(id);
}

void TFrDeposito::BuDepositarClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    ui_->EdDestino->setText(ui_->EdDestino->text().trimmed());
    if (ui_->EdDestino->text().isEmpty()) {
        Dialogs::message(QStringLiteral("Depósito"), QStringLiteral("Informe o Destino dos Cheques"), Dlg::Information);
        ui_->EdDestino->setFocus();
        return;
    }
    if (getSituacaoOrigem() == getSituacaoDestino()) {
        Dialogs::message(QStringLiteral("Depósito"),
                         QStringLiteral("A situação de Destino tem que ser\rdiferente da situação de origem"),
                         Dlg::Information);
        ui_->CbSituacaoDestino->setFocus();
        return;
    }
    if (!ConfirmaAlteracao())
        return;
    // all or nothing: an error shows and stops here, before the remittance and the relisting
    DepositarCheques();
    GerarRemessa();
    ListarSituacaoPendente();
    BuListarClick();
}

void TFrDeposito::DepositarCheques()
{
    MovimentoCheques::Movimento m;
    m.codSitDestino = getSituacaoDestino().toInt();
    m.destino = ui_->EdDestino->text().trimmed();
    if (GetCodOrigemCheque() != QLatin1String("0"))
        m.codOri = GetCodOrigemCheque().toInt();
    m.codUsu = DM->CodUsu;
    const MemTable& t = lista_->destino();
    const int id = t.columnIndex(QStringLiteral("ID"));
    const int sit = t.columnIndex(QStringLiteral("COD_SIT"));
    m.cheques.reserve(size_t(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r)
        m.cheques.push_back({t.value(r, id).toInt(), t.value(r, sit).toInt()});
    codOperacao_ = MovimentoCheques::mover(m);
}

void TFrDeposito::GerarRemessa()
{
    if (DM->QrConfig.field(QStringLiteral("UsarRemessa")).asInteger() != 1)
        return;
    TFrRemessaCustodia& f = Forms::get<TFrRemessaCustodia>();
    f.DataDeposito = Clock::today();
    bool ok = false;
    const int cod = getSituacaoDestino().toInt(&ok);
    f.COD_SIT_DESTINO = ok ? cod : 0;
    Forms::showModal(f);
}
