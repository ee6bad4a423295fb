/*
 * Edits one account of the chart in PLANOCONTAS. The opener sets Tag, Nivel, Mascara and ContaMae
 * before showing the form; FormShow attaches QrTbConta to the bound editors, and ListarConta then
 * opens the row or appends a new one with its defaults. Saving, deleting and cancelling are handed
 * to CicloRegistro, which calls back into the form through two hooks, one for validation and one
 * before a delete. FormClose drops pending edits and detaches the record.
 */
#include "cashbook/UnCadPlanoContaDetalhe.h"

#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "cashbook/MascaraPlanoConta.h"
#include "cashbook/PlanoContas.h"
#include "core/CicloRegistro.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "ui_UnCadPlanoContaDetalhe.h"

namespace {
using Falta = CicloRegistro::Obrigatorio::Falta;
const QString Mascara_ = QStringLiteral("MASC_CDC");
} // namespace

TFrCadPlanoContaDetalhe::TFrCadPlanoContaDetalhe(QWidget* parent)
    : Form(parent), QrTbConta(QStringLiteral("PLANOCONTAS"), QStringLiteral("COD_CDC")),
      ui_(std::make_unique<Ui::TFrCadPlanoContaDetalhe>())
{
    ui_->setupUi(this);
    FieldLinks::bindForm(&fonte_, this);
    Application::onClick(ui_->BuOK, this, &TFrCadPlanoContaDetalhe::BuOKClick);
    Application::onClick(ui_->BuExcluir, this, &TFrCadPlanoContaDetalhe::BuExcluirClick);
    Application::onClick(ui_->BuCancelar, this, &TFrCadPlanoContaDetalhe::BuFecharClick);
    Application::onClick(ui_->BuFechar, this, &TFrCadPlanoContaDetalhe::BuFecharClick);
    installConventions();

    ciclo_ = std::make_unique<CicloRegistro>(this, &fonte_, &QrTbConta);
    ciclo_->tabelaEmUso = QStringLiteral("PLANOCONTAS");
    // Required fields, with the test, the message and the editor of each. The level is tested for
    // null rather than for blank text, which is why ListarConta stores a null when Nivel is empty.
    ciclo_->obrigatorios = {
        {QStringLiteral("DESC_CDC"), Falta::Branco, QStringLiteral("Informe a descrição"), ui_->EdDescricao},
        {Mascara_, Falta::Branco, QStringLiteral("Informe a Máscara"), ui_->EdMascara},
        {QStringLiteral("NIVEL_CDC"), Falta::Nulo, QStringLiteral("Informe o Nível"), ui_->EdNivel},
    };
    ciclo_->ganchos.validar = [this] { return mascaraLivre(); };
    ciclo_->ganchos.podeExcluir = [this] { return semSubContas(); };
}

TFrCadPlanoContaDetalhe::~TFrCadPlanoContaDetalhe() = default;

QString TFrCadPlanoContaDetalhe::MsgMascaraExiste(const QString& mascara)
{
    return QStringLiteral("Já existe uma conta com a máscara \"%1\".").arg(mascara);
}

QString TFrCadPlanoContaDetalhe::MsgTemSubContas()
{
    return QStringLiteral("Não é possível excluir esta conta: ela tem sub-contas.");
}

void TFrCadPlanoContaDetalhe::FormShow()
{
    fonte_.setRecord(&QrTbConta);
    ListarConta();
    ui_->EdContaSintetica->setText(ContaMae);
    ui_->EdDescricao->setFocus();
}

void TFrCadPlanoContaDetalhe::FormClose()
{
    QrTbConta.cancel();
    QrTbConta.close();
    fonte_.setRecord(nullptr);
}

void TFrCadPlanoContaDetalhe::ListarConta()
{
    QrTbConta.close();
    // A Tag of 0 becomes -1, a key meant to match no row, so the table opens empty and the branch
    // below appends.
    QrTbConta.open(QStringLiteral("WHERE COD_CDC = :cod"), {{QStringLiteral("cod"), Tag > 0 ? Tag : -1}});
    if (QrTbConta.isEmpty()) {
        QrTbConta.append();
        QrTbConta.setField(QStringLiteral("NIVEL_CDC"), Nivel.trimmed().isEmpty() ? QVariant() : QVariant(Nivel.trimmed()));
        QrTbConta.setField(Mascara_, GerarProximaMascara());
        QrTbConta.setField(QStringLiteral("ATIVO_CDC"), 1);
        // CONTAMAE is a number on the row, unrelated to the ContaMae text this form shows; the
        // chart list paints accounts below the top in green when it is 0.
        QrTbConta.setField(QStringLiteral("CONTAMAE"), 0);
        QrTbConta.setField(QStringLiteral("CONTASISTEMA"), 0);
        ui_->EdCod->clear();
        ui_->BuExcluir->setEnabled(false);
    } else {
        QrTbConta.edit();
        ui_->EdCod->setText(QrTbConta.field(QStringLiteral("COD_CDC")).asString());
        ui_->BuExcluir->setEnabled(true);
    }
}

QString TFrCadPlanoContaDetalhe::GerarProximaMascara()
{
    // Works from the parent's mask and the masks found under it at the level in Nivel. The result
    // is only a proposal: the mask has its own editor, and mascaraLivre checks whatever is there
    // on saving.
    return MascaraPlanoConta::proxima(Mascara, PlanoContas::mascarasFilhas(Mascara.trimmed(), Nivel.trimmed().toInt()));
}

bool TFrCadPlanoContaDetalhe::mascaraLivre()
{
    const QString mascara = QrTbConta.field(Mascara_).asString().trimmed();
    // The record's own key goes along with the mask, because an account being changed already
    // holds its mask in the table.
    if (PlanoContas::mascaraEmUso(mascara, QrTbConta.field(QStringLiteral("COD_CDC")).asInteger()))
        return CicloRegistro::recusa(MsgMascaraExiste(mascara), ui_->EdMascara);
    return true;
}

bool TFrCadPlanoContaDetalhe::semSubContas()
{
    // the orphans of a deleted group would drop out of the tree and still count in balances
    if (PlanoContas::temSubContas(QrTbConta.field(Mascara_).asString().trimmed())) {
        Dialogs::showMessage(MsgTemSubContas());
        return false;
    }
    return true;
}

void TFrCadPlanoContaDetalhe::BuOKClick()
{
    ciclo_->salvar();
}

void TFrCadPlanoContaDetalhe::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadPlanoContaDetalhe::BuFecharClick()
{
    ciclo_->cancelar();
}
