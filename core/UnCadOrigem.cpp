/*
 * Hands the form's events to one CicloCadastro, which the constructor sets up with the widgets,
 * the table, the record DM->QrTbOrigem and two hooks. FormShow then plays the part of a user
 * entering and leaving the code box, so a code is dealt with before the name gets focus. The name
 * box is tied to its column by the hooks and untied on show and on close.
 */
#include "core/UnCadOrigem.h"

#include "base/db/TableRecord.h"
#include "base/ui/FieldLinks.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "ui_UnCadOrigem.h"

namespace {
const QString Tabela = QStringLiteral("ORIGEM");
const QString Codigo = QStringLiteral("COD_ORI");
const QString Descricao = QStringLiteral("DESC_ORI");
} // namespace

TFrCadOrigem::TFrCadOrigem(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrCadOrigem>())
{
    ui_->setupUi(this);
    // EdNome is bound once a code is loaded; the memo by its property in the form
    linkNome_ = new EditLink(&fonte_, QString(), ui_->EdNome);
    FieldLinks::bindForm(&fonte_, this);
    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir, ui_->BuLocalizar, ui_->BuCancelar,
                                      ui_->BuFechar, ui_->EdNome});
    ciclo_->setTabela(TabelasCodigo::pesquisa(Tabela, Codigo, Descricao));
    // The record belongs to DM, not to this form, so other users of DM->QrTbOrigem work on the
    // same object.
    ciclo_->setRegistro([] { return &DM->QrTbOrigem; });
    ciclo_->setFonte(&fonte_);
    ciclo_->setQuemChamou(QStringLiteral("CadastroGeral"));
    ciclo_->obrigatorio(Descricao, ui_->EdNome);
    auto carregada = [this] { linkNome_->setFieldName(Descricao); };
    ciclo_->ganchos.novaLinha = carregada;
    ciclo_->ganchos.linhaExistente = [this, carregada] {
        // The field name is set before the trim, so the link is already on the column when its
        // value changes; a stored "Loja  " becomes "Loja".
        carregada();
        registro().setField(Descricao, registro().field(Descricao).asString().trimmed());
    };
    installConventions();
    ui_->BuLocalizar->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
}

TFrCadOrigem::~TFrCadOrigem() = default;

TableRecord& TFrCadOrigem::registro() const
{
    return DM->QrTbOrigem;
}

void TFrCadOrigem::FormShow()
{
    ciclo_->mostrar();
    linkNome_->setFieldName(QString());
    // A code left in CodRetorno is used once: "7" goes into EdCod and the property is emptied, so
    // the next opening starts without it. Only the empty case runs EdCodEnter; both go on to
    // EdCodExit.
    if (!CodRetorno.isEmpty()) {
        ui_->EdCod->setText(CodRetorno);
        CodRetorno.clear();
    } else {
        EdCodEnter();
    }
    EdCodExit();
    ui_->EdNome->setFocus();
}

void TFrCadOrigem::FormClose()
{
    linkNome_->setFieldName(QString());
    ciclo_->fechar();
}

void TFrCadOrigem::EdCodEnter()
{
    ciclo_->entrar();
}

void TFrCadOrigem::EdCodExit()
{
    ciclo_->sair();
}

void TFrCadOrigem::BuIncluirClick()
{
    ciclo_->salvar();
}

void TFrCadOrigem::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadOrigem::BuCancelarClick()
{
    ciclo_->cancelar();
}

void TFrCadOrigem::BuSairClick()
{
    close();
}

void TFrCadOrigem::BuLocalizarClick()
{
    LocalizarClick();
}

void TFrCadOrigem::LocalizarClick()
{
    ciclo_->localizar();
}
