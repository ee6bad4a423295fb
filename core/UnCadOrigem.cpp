#include "core/UnCadOrigem.h"

#include "base/db/TableRecord.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/PopupMenu.h"
#include "core/Mensagem.h"
#include "core/RegistroEmUso.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "core/UnPesquisa.h"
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
    registro().cancel();
    registro().close();
    ui_->BuIncluir->setText(QStringLiteral("&Incluir"));
    ui_->BuIncluir->setEnabled(false);
    ui_->BuExcluir->setEnabled(false);
    ui_->EdCod->setText(QString::number(TabelasCodigo::ProximoCodigo(DM->QrAux, tabelaOrigem())));
    ui_->EdCod->selectAll();
}

void TFrCadOrigem::EdCodExit()
{
    const QString codigo = ui_->EdCod->text();
    if (codigo.trimmed().isEmpty())
        return;
    if (!TabelasCodigo::CodigoValido(tabelaOrigem(), codigo)) {
        Dialogs::showMessage(TabelasCodigo::MsgCodigoInvalido(codigo));
        FocusHandlers::returnFocus(ui_->EdCod);
        return;
    }
    const QVariant valor = TabelasCodigo::valorCodigo(tabelaOrigem(), codigo);
    TableRecord& r = registro();
    r.close();
    r.open(QStringLiteral("WHERE ") + Codigo + QStringLiteral(" = :valor "), {{QStringLiteral("valor"), valor}});
    linkNome_->setFieldName(Descricao);
    if (r.isEmpty()) {
        r.append();
        r.setField(Codigo, valor);
        ui_->BuIncluir->setText(QStringLiteral("&Incluir"));
        ui_->BuIncluir->setEnabled(true);
        ui_->BuExcluir->setEnabled(false);
    } else {
        r.edit();
        ui_->BuIncluir->setText(QStringLiteral("&Alterar"));
        ui_->BuIncluir->setEnabled(true);
        ui_->BuExcluir->setEnabled(true);
        r.setField(Descricao, r.field(Descricao).asString().trimmed());
    }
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
    TableRecord& r = registro();
    if (r.state() != TableRecord::State::Edit)
        return;
    const QStringList usos = RegistroEmUso::usos(DM->QrAux, QStringLiteral("Origem"), r.field(Codigo).value());
    if (!usos.isEmpty()) {
        Dialogs::showMessage(RegistroEmUso::MsgEmUso(QStringLiteral("Origem"), usos));
        return;
    }
    if (ConfirmaExclusao()) {
        r.remove();
        ui_->EdCod->setFocus();
    }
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
    TFrPesquisa& p = Forms::get<TFrPesquisa>();
    p.Tabela = Tabela;
    p.Chave = Codigo;
    p.Nome = Descricao;
    p.QuemChamou = QStringLiteral("CadastroGeral");
    Forms::showModal(p);
    ui_->EdCod->setText(p.CodRetorno);
    if (!p.CodRetorno.isEmpty()) {
        EdCodExit();
        ui_->EdNome->setFocus();
    }
}
