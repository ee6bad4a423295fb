#include "core/UnCadOrigem.h"

#include "base/db/TableRecord.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/PopupMenu.h"
#include "core/Mensagem.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "ui_UnCadOrigem.h"

namespace {
const QString Tabela = QStringLiteral("ORIGEM");
const QString Codigo = QStringLiteral("COD_ORI");
const QString Descricao = QStringLiteral("DESC_ORI");

const TabelaCodigo& tabelaOrigem()
{
    return *TabelasCodigo::pesquisa(Tabela, Codigo, Descricao);
}
} // namespace

TFrCadOrigem::TFrCadOrigem(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrCadOrigem>())
{
    ui_->setupUi(this);
    ciclo_ = std::make_unique<CicloCadastro>(ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir);
    linkNome_ = new EditLink(&fonte_, QString(), ui_->EdNome);
    linkObs_ = new MemoLink(&fonte_, QStringLiteral("OBS_ORI"), ui_->DBMemo1);
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    PopupMenu1->addItem(QStringLiteral("Localizar"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                        [this] { LocalizarClick(); });
    PopupMenu1->attach(ui_->EdCod);
    installConventions();
    ui_->BuLocalizar->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab

    focusHandlers().onEnter(ui_->EdCod, [this] { EdCodEnter(); });
    focusHandlers().onExit(ui_->EdCod, [this] { EdCodExit(); });
    auto clique = [this](QAbstractButton* b, void (TFrCadOrigem::*fn)()) {
        connect(b, &QAbstractButton::clicked, this, [this, fn] { Application::guarded([this, fn] { (this->*fn)(); }); });
    };
    clique(ui_->BuIncluir, &TFrCadOrigem::BuIncluirClick);
    clique(ui_->BuExcluir, &TFrCadOrigem::BuExcluirClick);
    clique(ui_->BuCancelar, &TFrCadOrigem::BuCancelarClick);
    clique(ui_->BuFechar, &TFrCadOrigem::BuSairClick);
    clique(ui_->BuLocalizar, &TFrCadOrigem::BuLocalizarClick);
}

TFrCadOrigem::~TFrCadOrigem() = default;

TableRecord& TFrCadOrigem::registro() const
{
    return DM->QrTbOrigem;
}

void TFrCadOrigem::FormShow()
{
    fonte_.setRecord(&registro());
    linkNome_->setFieldName(QString());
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
    registro().cancel();
    registro().close();
    // the data module's record is let go while the form is closed
    fonte_.setRecord(nullptr);
}

void TFrCadOrigem::EdCodEnter()
{
    ciclo_->propor(registro(), tabelaOrigem());
}

void TFrCadOrigem::EdCodExit()
{
    TableRecord& r = registro();
    const CicloCadastro::Linha linha = ciclo_->abrir(r, tabelaOrigem());
    if (linha == CicloCadastro::Linha::Nenhuma)
        return;
    linkNome_->setFieldName(Descricao);
    if (linha == CicloCadastro::Linha::Existente)
        r.setField(Descricao, r.field(Descricao).asString().trimmed());
}

void TFrCadOrigem::BuIncluirClick()
{
    TableRecord& r = registro();
    if (r.state() == TableRecord::State::Edit) {
        if (ConfirmaAlteracao()) {
            r.post();
            CodRetorno = ui_->EdCod->text();
        }
        close();
    } else if (r.state() == TableRecord::State::Insert) {
        if (r.field(Descricao).asString().trimmed().isEmpty()) {
            Dialogs::showMessage(QStringLiteral("Falta preencher alguns campos!"));
            ui_->EdNome->setFocus();
            return;
        }
        r.post();
        CodRetorno = ui_->EdCod->text();
        close();
    } else {
        close();
    }
}

void TFrCadOrigem::BuExcluirClick()
{
    ciclo_->excluir(registro(), tabelaOrigem());
}

void TFrCadOrigem::BuCancelarClick()
{
    ui_->EdCod->setFocus();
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
    if (ciclo_->localizar(tabelaOrigem(), QStringLiteral("CadastroGeral"))) {
        EdCodExit();
        ui_->EdNome->setFocus();
    }
}
