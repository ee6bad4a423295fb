#include "core/UnCadastroGeral.h"

#include "base/db/TableRecord.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/PopupMenu.h"
#include "core/Mensagem.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "ui_UnCadastroGeral.h"

TFrCadastroGeral::TFrCadastroGeral(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrCadastroGeral>())
{
    ui_->setupUi(this);
    ciclo_ = std::make_unique<CicloCadastro>(ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir);
    linkNome_ = new EditLink(&fonte_, QString(), ui_->EdNome);
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    PopupMenu1->addItem(QStringLiteral("Localizar"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                        [this] { LocalizarClick(); });
    PopupMenu1->attach(ui_->EdCod);
    installConventions();

    focusHandlers().onEnter(ui_->EdCod, [this] { EdCodEnter(); });
    focusHandlers().onExit(ui_->EdCod, [this] { EdCodExit(); });
    auto clique = [this](QPushButton* b, void (TFrCadastroGeral::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { Application::guarded([this, fn] { (this->*fn)(); }); });
    };
    clique(ui_->BuIncluir, &TFrCadastroGeral::BuIncluirClick);
    clique(ui_->BuExcluir, &TFrCadastroGeral::BuExcluirClick);
    clique(ui_->BuCancelar, &TFrCadastroGeral::BuCancelarClick);
    clique(ui_->BuFechar, &TFrCadastroGeral::BuSairClick);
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
    if (!r || r->table().compare(tabela, Qt::CaseInsensitive) != 0 ||
        r->keyColumn().compare(codigo, Qt::CaseInsensitive) != 0) {
        fonte_.setRecord(nullptr);
        DM->QrTbCadGeral = std::make_unique<TableRecord>(tabela, codigo, &DM->ADOConnection1);
    }
    fonte_.setRecord(registro());
}

void TFrCadastroGeral::FormShow()
{
    linkNome_->setFieldName(QString());
    tabela_ = TabelasCodigo::cadastro(Tabela, Codigo, Descricao);
    if (!tabela_) {
        CodRetorno.clear();
        ui_->BuIncluir->setEnabled(false);
        ui_->BuExcluir->setEnabled(false);
        Dialogs::showError(TabelasCodigo::MsgNaoPermitida(Tabela));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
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
    if (TableRecord* r = registro()) {
        r->cancel();
        r->close();
    }
    // the data module's record is let go while the form is closed
    fonte_.setRecord(nullptr);
}

void TFrCadastroGeral::EdCodEnter()
{
    if (!tabela_)
        return;
    if (TableRecord* r = registro())
        ciclo_->propor(*r, *tabela_);
}

void TFrCadastroGeral::EdCodExit()
{
    if (!tabela_)
        return;
    TableRecord* r = registro();
    const CicloCadastro::Linha linha = ciclo_->abrir(*r, *tabela_);
    if (linha == CicloCadastro::Linha::Nenhuma)
        return;
    const QString colDescricao = QLatin1String(tabela_->descricao);
    linkNome_->setFieldName(colDescricao);
    if (linha == CicloCadastro::Linha::Existente)
        r->setField(colDescricao, r->field(colDescricao).asString().trimmed());
}

void TFrCadastroGeral::BuIncluirClick()
{
    TableRecord* r = registro();
    const auto estado = r ? r->state() : TableRecord::State::Inactive;
    if (estado == TableRecord::State::Edit) {
        if (ConfirmaAlteracao()) {
            r->post();
            CodRetorno = ui_->EdCod->text();
        }
        close();
    } else if (estado == TableRecord::State::Insert) {
        if (r->field(QLatin1String(tabela_->descricao)).asString().trimmed().isEmpty()) {
            Dialogs::showMessage(QStringLiteral("Falta preencher alguns campos!"));
            ui_->EdNome->setFocus();
            return;
        }
        r->post();
        CodRetorno = ui_->EdCod->text();
        close();
    } else {
        close();
    }
}

void TFrCadastroGeral::BuExcluirClick()
{
    if (TableRecord* r = registro(); r && tabela_)
        ciclo_->excluir(*r, *tabela_);
}

void TFrCadastroGeral::BuCancelarClick()
{
    ui_->EdCod->setFocus();
}

void TFrCadastroGeral::BuSairClick()
{
    close();
}

void TFrCadastroGeral::LocalizarClick()
{
    if (!tabela_)
        return;
    if (ciclo_->localizar(*tabela_, QStringLiteral("CadastroGeral"))) {
        EdCodExit();
        ui_->EdNome->setFocus();
    }
}
