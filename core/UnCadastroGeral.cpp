/*
 * Edits whichever code table the caller names in Tabela, Codigo and Descricao, provided
 * TabelasCodigo::cadastro returns an entry for them. FormShow looks up that entry, gives it to the
 * cycle, makes the shared record DM->QrTbCadGeral match it and then loads a code. The hooks and
 * registro() read the entry and the record when called, because both can change between openings.
 */
#include "core/UnCadastroGeral.h"

#include "base/db/TableRecord.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "ui_UnCadastroGeral.h"

TFrCadastroGeral::TFrCadastroGeral(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrCadastroGeral>())
{
    ui_->setupUi(this);
    linkNome_ = new EditLink(&fonte_, QString(), ui_->EdNome);
    // The nullptr holds the place of the locate button, which this form lacks; the list is
    // positional.
    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir, nullptr, ui_->BuCancelar,
                                      ui_->BuFechar, ui_->EdNome});
    ciclo_->setRegistro([] { return DM->QrTbCadGeral.get(); });
    ciclo_->setFonte(&fonte_);
    ciclo_->setQuemChamou(QStringLiteral("CadastroGeral"));
    auto carregada = [this] { linkNome_->setFieldName(QLatin1String(tabela_->descricao)); };
    ciclo_->ganchos.novaLinha = carregada;
    ciclo_->ganchos.linhaExistente = [this, carregada] {
        carregada();
        const QString colDescricao = QLatin1String(tabela_->descricao);
        TableRecord* r = registro();
        r->setField(colDescricao, r->field(colDescricao).asString().trimmed());
    };
    installConventions();
}

TFrCadastroGeral::~TFrCadastroGeral() = default;

TableRecord* TFrCadastroGeral::registro() const
{
    return DM->QrTbCadGeral.get();
}

void TFrCadastroGeral::preparaRegistro()
{
    const QString tabela = QLatin1String(tabela_->tabela);
    const QString codigo = QLatin1String(tabela_->codigo);
    TableRecord* r = registro();
    // The record is kept when table and key column both match, ignoring case: "ORIGEM" and
    // "Origem" count as the same table. A difference in either one builds a new record.
    if (!r || r->table().compare(tabela, Qt::CaseInsensitive) != 0 ||
        r->keyColumn().compare(codigo, Qt::CaseInsensitive) != 0) {
        // Detach the data source first: the assignment below destroys the old record, and fonte_
        // would be left pointing at it.
        fonte_.setRecord(nullptr);
        DM->QrTbCadGeral = std::make_unique<TableRecord>(tabela, codigo, &DM->ADOConnection1);
    }
    ciclo_->mostrar();
}

void TFrCadastroGeral::FormShow()
{
    linkNome_->setFieldName(QString());
    tabela_ = TabelasCodigo::cadastro(Tabela, Codigo, Descricao);
    ciclo_->setTabela(tabela_);
    if (!tabela_) {
        // Drops the code too, so a refused table's code is not loaded by a later opening.
        CodRetorno.clear();
        ui_->BuIncluir->setEnabled(false);
        ui_->BuExcluir->setEnabled(false);
        Dialogs::showError(TabelasCodigo::MsgNaoPermitida(Tabela));
        // Queued, so the dialog is rejected from the event loop after this handler has returned,
        // not in the middle of being shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The form can be reopened for another table, so the required column of the previous one is
    // removed before this table's is added.
    ciclo_->semObrigatorios();
    ciclo_->obrigatorio(QLatin1String(tabela_->descricao), ui_->EdNome);
    preparaRegistro();
    if (!CodRetorno.isEmpty()) {
        ui_->EdCod->setText(CodRetorno);
        CodRetorno.clear();
    } else {
        EdCodEnter();
    }
    EdCodExit();
    ui_->EdNome->setFocus();
}

void TFrCadastroGeral::FormClose()
{
    linkNome_->setFieldName(QString());
    ciclo_->fechar();
}

void TFrCadastroGeral::EdCodEnter()
{
    ciclo_->entrar();
}

void TFrCadastroGeral::EdCodExit()
{
    ciclo_->sair();
}

void TFrCadastroGeral::BuIncluirClick()
{
    ciclo_->salvar();
}

void TFrCadastroGeral::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadastroGeral::BuCancelarClick()
{
    ciclo_->cancelar();
}

void TFrCadastroGeral::BuSairClick()
{
    close();
}

void TFrCadastroGeral::LocalizarClick()
{
    ciclo_->localizar();
}
