#include "portfolio/UnChequeAssistente.h"

#include "base/Formats.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "portfolio/AssistenteSerie.h"
#include "ui_UnChequeAssistente.h"

const QString TFrChequeAssistente::MsgSemLimite =
    QStringLiteral("O cliente não limite para esse todas de cheques. Saldo do limite = ");

TFrChequeAssistente::TFrChequeAssistente(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrChequeAssistente>())
{
    Ui::TFrChequeAssistente& u = *ui_;
    u.setupUi(this);
    AssistenteSerie::Campos c{u.EdBaseNumeroCheque, u.EdBaseValor, u.EdBaseData,  u.CbIntervalo,
                              u.EdDias,             u.EdTotalCheques, u.BuOK,     u.DBGrid1,
                              u.EdTotalValor,       u.EdTotalCheque,  u.BuSalvarRelacao, u.BuCancelar,
                              u.BuFechar};
    serie_ = std::make_unique<AssistenteSerie>(*this, c, CdCheques, QStringLiteral(",000000;(,0)"), 1);
    serie_->montar(focusHandlers(), QStringLiteral("Cheque Nº"));
    u.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Application::onClick(u.BuOK, this, &TFrChequeAssistente::BuOKClick);
    installConventions();
}

TFrChequeAssistente::~TFrChequeAssistente() = default;

void TFrChequeAssistente::preparar(qint64 numero, Currency valor, const QDate& data, int total, Currency limite)
{
    serie_->preparar(numero, valor, data, total);
    vLimiteCliente = limite;
    Tag = 0;
}

std::vector<SerieParcelas::Linha> TFrChequeAssistente::linhas() const
{
    return serie_->linhas();
}

void TFrChequeAssistente::FormShow()
{
    serie_->mostrar();
}

void TFrChequeAssistente::BuOKClick()
{
    if (!serie_->gerar())
        return;
    if (vLimiteCliente > Currency() && CdCheques.sum(QStringLiteral("Valor")) > vLimiteCliente) {
        ui_->BuSalvarRelacao->setEnabled(false);
        Dialogs::showMessage(MsgSemLimite + Formats::formatCurrency(QStringLiteral("#,#0.00"), vLimiteCliente));
    }
}
