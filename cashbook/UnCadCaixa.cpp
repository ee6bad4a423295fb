#include "cashbook/UnCadCaixa.h"

#include "base/ui/Application.h"
#include "base/ui/FieldLinks.h"
#include "core/CicloCadastro.h"
#include "core/TabelasCodigo.h"
#include "ui_UnCadCaixa.h"

namespace {
const QString Descricao = QStringLiteral("DESC_CAIXA");
} // namespace

TFrCadCaixa::TFrCadCaixa(QWidget* parent)
    : Form(parent), QrTbCaixa(QStringLiteral("MOV_CAIXA"), QStringLiteral("COD_CAIXA")),
      ui_(std::make_unique<Ui::TFrCadCaixa>())
{
    ui_->setupUi(this);
    FieldLinks::bindForm(&fonte_, this);
    // "Cancelar" does what "Fechar" does: the cycle gets no cancel button
    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuOK, ui_->BuExcluir, ui_->BuLocalizar, nullptr,
                                      ui_->BuFechar, ui_->EdDescricao});
    ciclo_->setTabela(TabelasCodigo::pesquisa(QStringLiteral("MOV_CAIXA"), QStringLiteral("COD_CAIXA"), Descricao));
    ciclo_->setRegistro([this] { return &QrTbCaixa; });
    ciclo_->setFonte(&fonte_);
    ciclo_->setQuemChamou(QStringLiteral("CadCaixa"));
    ciclo_->setRotuloSalvar(false);
    ciclo_->obrigatorio(Descricao, ui_->EdDescricao);
    // No to the confirmation of an alteration: nothing happens
    ciclo_->ganchos.semGravar = [] {};
    // the description is required also when an existing register is changed
    ciclo_->ganchos.validar = [this] {
        if (QrTbCaixa.field(Descricao).asString().trimmed().isEmpty()) {
            ciclo_->faltaPreencher(ui_->EdDescricao);
            return false;
        }
        return true;
    };
    Application::onClick(ui_->BuCancelar, this, &TFrCadCaixa::BuFecharClick);
    // the small button leaves the focus in the description, whatever was chosen
    connect(ui_->BuLocalizar, &QToolButton::clicked, this, [this] { ui_->EdDescricao->setFocus(); });
    installConventions();
    ui_->BuLocalizar->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
}

TFrCadCaixa::~TFrCadCaixa() = default;

void TFrCadCaixa::FormShow()
{
    ciclo_->mostrar();
    ui_->EdCod->setFocus();
    EdCodEnter();
}

void TFrCadCaixa::FormClose()
{
    ciclo_->fechar();
}

void TFrCadCaixa::EdCodEnter()
{
    ciclo_->entrar();
}

void TFrCadCaixa::EdCodExit()
{
    ciclo_->sair();
}

void TFrCadCaixa::BuOKClick()
{
    ciclo_->salvar();
}

void TFrCadCaixa::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadCaixa::BuFecharClick()
{
    close();
}

void TFrCadCaixa::LocalizarClick()
{
    ciclo_->localizar();
}
