/*
 * Binds the CONTA table and this form's widgets to CicloCadastro, which carries out the register's
 * work. The constructor gives the cycle the table, the record, the data source and the required
 * holder name; the event methods then just forward to it. FormShow starts the cycle before the
 * code field is entered, and FormClose ends it.
 */
#include "cashbook/UnCadastroConta.h"

#include "base/ui/FieldLinks.h"
#include "core/CicloCadastro.h"
#include "core/TabelasCodigo.h"
#include "ui_UnCadastroConta.h"

// QrTbConta is built from Tabela and Codigo, so those must stay declared before it in the class:
// members are initialised in declaration order, not in the order written here.
TFrCadConta::TFrCadConta(QWidget* parent)
    : Form(parent), Descricao(QStringLiteral("NOMEC_CON")), Codigo(QStringLiteral("COD_CON")),
      Tabela(QStringLiteral("CONTA")), QrTbConta(Tabela, Codigo), ui_(std::make_unique<Ui::TFrCadConta>())
{
    ui_->setupUi(this);
    FieldLinks::bindForm(&fonte_, this);
    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir, nullptr, ui_->BuCancelar,
                                      ui_->BuFechar, ui_->EdNome});
    ciclo_->setTabela(TabelasCodigo::pesquisa(Tabela, Codigo, Descricao));
    ciclo_->setRegistro([this] { return &QrTbConta; });
    ciclo_->setFonte(&fonte_);
    ciclo_->setQuemChamou(QStringLiteral("CadastroConta"));
    ciclo_->obrigatorio(Descricao, ui_->EdNome);
    // the holder is shown and saved without the blanks around it
    ciclo_->ganchos.linhaExistente = [this] {
        QrTbConta.setField(Descricao, QrTbConta.field(Descricao).asString().trimmed());
    };
    installConventions();
}

TFrCadConta::~TFrCadConta() = default;

void TFrCadConta::FormShow()
{
    // Cleared so that the opener does not read a code left from an earlier showing.
    CodRetorno.clear();
    ciclo_->mostrar();
    ui_->EdCod->clear();
    ui_->EdCod->setFocus();
    EdCodEnter();
}

void TFrCadConta::FormClose()
{
    ciclo_->fechar();
}

void TFrCadConta::EdCodEnter()
{
    ciclo_->entrar();
}

void TFrCadConta::EdCodExit()
{
    ciclo_->sair();
}

void TFrCadConta::BuIncluirClick()
{
    ciclo_->salvar();
}

void TFrCadConta::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadConta::BuCancelarClick()
{
    ciclo_->cancelar();
}

void TFrCadConta::BuFecharClick()
{
    close();
}

void TFrCadConta::LocalizarClick()
{
    ciclo_->localizar();
}
