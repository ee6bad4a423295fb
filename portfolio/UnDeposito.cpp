#include "portfolio/UnDeposito.h"

#include "base/Clock.h"
#include "base/ui/Application.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/CaixaTotal.h"
#include "core/Mensagem.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "portfolio/EscolhaPendentes.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/UnRemessaCustodia.h"
#include "ui_UnDeposito.h"

#include <optional>

namespace {

const QString MascaraData = QStringLiteral("99/99/9999");

QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A filled date edit as a date (nullopt when empty); false, after the box
// "A data não é válida!", when the text is no date.
bool dataDoEdit(MaskEdit* e, std::optional<QDate>& d)
{
    // An empty edit returns true with no date, so callers have to test the optional as well as the
    // result; false is kept for text that was refused.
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

    escolha_ = std::make_unique<EscolhaPendentes>(EscolhaPendentes::daTela(*ui_), this);
    installConventions();

    Application::onClick(ui_->BuListar, this, &TFrDeposito::BuListarClick);
    Application::onClick(ui_->BuAlterarCheque, this, &TFrDeposito::BuAlterarChequeClick);
    Application::onClick(ui_->BuDepositar, this, &TFrDeposito::BuDepositarClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });

    // the default period, once
    ui_->DtIni->setEditText(textoData(EscolhaPendentes::MenorDataPendente()));
    ui_->DtFim->setEditText(textoData(Clock::today()));
    ui_->EdDestinoFiltro->clear();
    ui_->MeDtEmiINI->setEditText(QString());
    ui_->MeDtEmiFIM->setEditText(QString());
}

TFrDeposito::~TFrDeposito() = default;

ListaEscolha& TFrDeposito::lista()
{
    return escolha_->lista();
}

const MemTable& TFrDeposito::CdChPendentes() const
{
    return escolha_->lista().origem();
}

const MemTable& TFrDeposito::CdDepositar() const
{
    return escolha_->lista().destino();
}

void TFrDeposito::FormShow()
{
    QrListaCheques.close();
    escolha_->mostrar();
    ui_->DtIni->setFocus();
}

void TFrDeposito::FormClose()
{
    escolha_->lista().limpar();
}

QString TFrDeposito::GetCodOrigemCheque() const
{
    return escolha_->GetCodOrigemCheque();
}

QString TFrDeposito::getSituacaoOrigem() const
{
    return escolha_->getSituacaoOrigem();
}

QString TFrDeposito::getSituacaoDestino() const
{
    return escolha_->getSituacaoDestino();
}

void TFrDeposito::BuListarClick()
{
    escolha_->lista().limpar();
    std::optional<QDate> emiIni, emiFim, vencIni, vencFim;
    if (!dataDoEdit(ui_->DtIni, vencIni) || !dataDoEdit(ui_->DtFim, vencFim) ||
        !dataDoEdit(ui_->MeDtEmiINI, emiIni) || !dataDoEdit(ui_->MeDtEmiFIM, emiFim))
        return;

    Query& q = QrListaCheques;
    escolha_->iniciarListagem(q);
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
    escolha_->carregar(q);
}

void TFrDeposito::BuAlterarChequeClick()
{
    const int id = escolha_->alterarAtual();
    if (id == 0)
        return;
    BuListarClick();
    escolha_->lista().localizarOrigem(id);
}

void TFrDeposito::BuDepositarClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    if (!escolha_->conferirDestino())
        return;
    if (!ConfirmaAlteracao())
        return;
    // all or nothing: an error shows and stops here, before the remittance and the relisting
    DepositarCheques();
    GerarRemessa();
    escolha_->ListarSituacaoPendente();
    BuListarClick();
}

void TFrDeposito::DepositarCheques()
{
    codOperacao_ = MovimentoCheques::mover(escolha_->movimento());
}

void TFrDeposito::GerarRemessa()
{
    // The remittance is optional: it opens when the configuration has UsarRemessa equal to 1, and
    // for other values the deposit ends without it.
    if (DM->QrConfig.field(QStringLiteral("UsarRemessa")).asInteger() != 1)
        return;
    TFrRemessaCustodia& f = Forms::get<TFrRemessaCustodia>();
    f.DataDeposito = Clock::today();
    bool ok = false;
    const int cod = getSituacaoDestino().toInt(&ok);
    // A code that is not a number is passed on as 0. The date and the situation are set before the
    // form is shown, so they are in place when it opens.
    f.COD_SIT_DESTINO = ok ? cod : 0;
    Forms::showModal(f);
}
