#include "core/UnSeguranca.h"

#include "base/PasswordHash.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/ui/Application.h"
#include "base/ui/DataSource.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "core/CicloCadastro.h"
#include "core/Mensagem.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "core/UnMenu.h"
#include "ui_UnSeguranca.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

namespace {
const char* const Direitos[] = {"CLII_USU", "CLIA_USU", "CLID_USU", "CHEI_USU", "CHEA_USU", "CHED_USU"};
}

TFrCadUsuarios::TFrCadUsuarios(QWidget* parent)
    : Form(parent),
      QrTbUsuario(QStringLiteral("USUARIO"), QStringLiteral("COD_USU")),
      ui_(std::make_unique<Ui::TFrCadUsuarios>())
{
    ui_->setupUi(this);
    ui_->ClMenu->setWrapping(true);
    fonte_ = new DataSource(&QrTbUsuario, this);
    new EditLink(fonte_, QStringLiteral("NOME_USU"), ui_->EdNome);
    new EditLink(fonte_, QStringLiteral("LOGIN_USU"), ui_->EdLogin);
    QCheckBox* checks[] = {ui_->CkCLII_USU, ui_->CkCLIA_USU, ui_->CkCLID_USU,
                           ui_->CkCHEI_USU, ui_->CkCHEA_USU, ui_->CkCHED_USU};
    for (int i = 0; i < 6; ++i)
        new CheckLink(fonte_, QString::fromLatin1(Direitos[i]), checks[i], 1, 0);
    SoNumeroFiltro::instalar(ui_->EdCod);
    installConventions();

    // the code's pop-up menu: "&Localizar" (F3)
    auto* menu = new QMenu(ui_->EdCod);
    QAction* localizar = menu->addAction(QStringLiteral("&Localizar"));
    localizar->setShortcut(QKeySequence(Qt::Key_F3));
    connect(localizar, &QAction::triggered, this, [this] { Application::guarded([this] { LocalizarClick(); }); });
    connect(ui_->EdCod, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& p) { menu->exec(ui_->EdCod->mapToGlobal(p)); });

    FocusHandlers& h = focusHandlers();
    h.onEnter(ui_->EdCod, [this] { EdCodEnter(); });
    h.onExit(ui_->EdCod, [this] { EdCodExit(); });
    connect(ui_->EdSenha, &QLineEdit::textEdited, this, [this] { senhaAlterada_ = true; });
    connect(ui_->BuIncluir, &QPushButton::clicked, this, [this] { Application::guarded([this] { BuIncluirClick(); }); });
    connect(ui_->BuExcluir, &QPushButton::clicked, this, [this] { Application::guarded([this] { BuExcluirClick(); }); });
    connect(ui_->BuCancelar, &QPushButton::clicked, this, [this] { Application::guarded([this] { BuCancelarClick(); }); });
    connect(ui_->BUFechar, &QPushButton::clicked, this, [this] { Application::guarded([this] { BUFecharClick(); }); });
    connect(ui_->BuLocalizar, &QPushButton::clicked, this, [this] { Application::guarded([this] { LocalizarClick(); }); });
}

TFrCadUsuarios::~TFrCadUsuarios() = default;

bool TFrCadUsuarios::FormKeyDown(QWidget* focused, QKeyEvent* event)
{
    if (focused == ui_->EdCod && event->key() == Qt::Key_F3) {
        LocalizarClick();
        return true;
    }
    return false;
}

int TFrCadUsuarios::codigo() const
{
    return ui_->EdCod->text().trimmed().toInt();
}

void TFrCadUsuarios::FormShow()
{
    ui_->EdCod->setText(QStringLiteral("1"));
    MontarListaMenu();
    ui_->EdCod->setFocus();
}

void TFrCadUsuarios::MontarListaMenu()
{
    ui_->ClMenu->clear();
    if (CdItensMenu.columnCount() == 0) {
        CdItensMenu.addColumn(QStringLiteral("Categoria"), ColType::String, QString(), 100);
        CdItensMenu.addColumn(QStringLiteral("Caption"), ColType::String, QString(), 100);
        CdItensMenu.addColumn(QStringLiteral("Nome"), ColType::String, QString(), 100);
        CdItensMenu.addColumn(QStringLiteral("Marcado"), ColType::Integer);
        CdItensMenu.addColumn(QStringLiteral("Item"), ColType::Integer);
    }
    CdItensMenu.clear();
    if (FrMenu) {
        for (QAction* a : FrMenu->ActionList1) {
            int r = CdItensMenu.appendRow();
            CdItensMenu.setValue(r, QStringLiteral("Categoria"), FrMenu->categoria(a));
            CdItensMenu.setValue(r, QStringLiteral("Caption"), a->text());
            CdItensMenu.setValue(r, QStringLiteral("Nome"), a->objectName());
            CdItensMenu.setValue(r, QStringLiteral("Marcado"), 0);
        }
    }
    CdItensMenu.sort({{CdItensMenu.columnIndex(QStringLiteral("Categoria")), false},
                      {CdItensMenu.columnIndex(QStringLiteral("Caption")), false}});
    QString anterior;
    for (int r = 0; r < CdItensMenu.rowCount(); ++r) {
        QString cat = CdItensMenu.value(r, QStringLiteral("Categoria")).toString();
        if (r == 0 || cat != anterior) {
            auto* cab = new QListWidgetItem(cat, ui_->ClMenu);
            QFont f = cab->font();
            f.setBold(true);
            cab->setFont(f);
            cab->setFlags(Qt::ItemIsEnabled);
            cab->setData(Qt::UserRole, true);   // a group header
            anterior = cat;
        }
        QString caption = CdItensMenu.value(r, QStringLiteral("Caption")).toString();
        caption.replace(QLatin1Char('\r'), QLatin1Char(' '));
        auto* item = new QListWidgetItem(caption, ui_->ClMenu);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        CdItensMenu.setValue(r, QStringLiteral("Item"), ui_->ClMenu->row(item));
    }
    // two columns: tall enough for half of the lines
    if (ui_->ClMenu->count() > 0) {
        int linhas = (ui_->ClMenu->count() + 1) / 2;
        ui_->ClMenu->setMinimumHeight(linhas * ui_->ClMenu->sizeHintForRow(0) + 2 * ui_->ClMenu->frameWidth() + 4);
    }
}

void TFrCadUsuarios::EdCodEnter()
{
    for (int i = 0; i < ui_->ClMenu->count(); ++i)
        if (ui_->ClMenu->item(i)->flags() & Qt::ItemIsUserCheckable)
            ui_->ClMenu->item(i)->setCheckState(Qt::Unchecked);
    QrTbUsuario.cancel();
    QrTbUsuario.close();
    ui_->EdSenha->clear();
    senhaAlterada_ = false;
    ui_->BuIncluir->setText(QStringLiteral("&Incluir"));
    ui_->BuIncluir->setEnabled(false);
    ui_->BuExcluir->setEnabled(false);
}

void TFrCadUsuarios::EdCodExit()
{
    if (ui_->EdCod->text().trimmed().isEmpty())
        return;
    carregarUsuario();
}

void TFrCadUsuarios::carregarUsuario()
{
    // "01" is the administrator's code 1: codes are numbers
    const int cod = codigo();
    ui_->EdCod->setText(QString::number(cod));
    ui_->EdSenha->clear();
    senhaAlterada_ = false;
    CarregarMenuUsuario();
    QrTbUsuario.open(QStringLiteral(" WHERE COD_USU = :valor "), {{QStringLiteral("valor"), cod}});
    if (QrTbUsuario.isEmpty()) {
        QrTbUsuario.cancel();
        QrTbUsuario.append();
        QrTbUsuario.setField(QStringLiteral("COD_USU"), cod);
        for (const char* d : Direitos)
            QrTbUsuario.setField(QString::fromLatin1(d), 1);
        ui_->BuIncluir->setEnabled(true);
    } else {
        ui_->BuIncluir->setEnabled(true);
        ui_->BuExcluir->setEnabled(cod != 1);
        QrTbUsuario.edit();
        ui_->BuIncluir->setText(QStringLiteral("&Alterar"));
        QrTbUsuario.setField(QStringLiteral("NOME_USU"), QrTbUsuario.field(QStringLiteral("NOME_USU")).asString().trimmed());
    }
}

void TFrCadUsuarios::habilitarDireitos(bool sim)
{
    ui_->ClMenu->setEnabled(sim);
    ui_->GbCliente->setEnabled(sim);
    ui_->GbCheque->setEnabled(sim);
    for (QCheckBox* c : {ui_->CkCLII_USU, ui_->CkCLIA_USU, ui_->CkCLID_USU, ui_->CkCHEI_USU, ui_->CkCHEA_USU, ui_->CkCHED_USU})
        c->setEnabled(sim);
}

void TFrCadUsuarios::CarregarMenuUsuario()
{
    const int cod = codigo();
    if (cod != 1) {
        habilitarDireitos(true);
        for (int i = 0; i < ui_->ClMenu->count(); ++i)
            if (ui_->ClMenu->item(i)->flags() & Qt::ItemIsUserCheckable)
                ui_->ClMenu->item(i)->setCheckState(Qt::Unchecked);
        Query& q = DM->QrAux;
        q.close();
        q.clearParams();
        q.setSql(QStringLiteral(" SELECT Caption, Nome FROM UsuarioMenu WHERE ID_SISTEMA = 1 AND COD_USU = :COD_USU "));
        q.setParam(QStringLiteral("COD_USU"), cod);
        q.open();
        for (; !q.eof(); q.next()) {
            int r = CdItensMenu.locate(QStringLiteral("Nome"), q.field(QStringLiteral("Nome")).asString());
            if (r < 0)
                continue;
            int item = CdItensMenu.value(r, QStringLiteral("Item")).toInt();
            if (QListWidgetItem* it = ui_->ClMenu->item(item))
                it->setCheckState(Qt::Checked);
        }
        q.close();
    } else {
        for (int i = 0; i < ui_->ClMenu->count(); ++i)
            if (ui_->ClMenu->item(i)->flags() & Qt::ItemIsUserCheckable)
                ui_->ClMenu->item(i)->setCheckState(Qt::Checked);
        habilitarDireitos(false);
    }
}

void TFrCadUsuarios::SalvarMenuUsuario()
{
    if (ui_->EdCod->text().trimmed().isEmpty())
        return;
    const int cod = codigo();
    Query del(QStringLiteral(" DELETE FROM UsuarioMenu WHERE ID_SISTEMA = 1 AND COD_USU = :COD_USU "));
    del.setParam(QStringLiteral("COD_USU"), cod);
    del.exec();
    Query ins(QStringLiteral(" INSERT INTO UsuarioMenu (ID_SISTEMA, COD_USU, Caption, Nome) "
                             " VALUES (1, :COD_USU, :Caption, :Nome) "));
    for (int i = 0; i < ui_->ClMenu->count(); ++i) {
        QListWidgetItem* it = ui_->ClMenu->item(i);
        if (!(it->flags() & Qt::ItemIsUserCheckable) || it->checkState() != Qt::Checked)
            continue;
        int r = CdItensMenu.locate(QStringLiteral("Item"), i);
        if (r < 0)
            continue;
        ins.setParam(QStringLiteral("COD_USU"), cod);
        ins.setParam(QStringLiteral("Caption"), it->text());
        ins.setParam(QStringLiteral("Nome"), CdItensMenu.value(r, QStringLiteral("Nome")));
        ins.exec();
    }
}

void TFrCadUsuarios::BuIncluirClick()
{
    if (!QrTbUsuario.isEditing())
        return;
    if (QrTbUsuario.state() == TableRecord::State::Edit) {
        if (!ConfirmaAlteracao())
            return;
    } else {
        if (QrTbUsuario.field(QStringLiteral("NOME_USU")).asString().trimmed().isEmpty()) {
            Dialogs::messageDlg(QStringLiteral("Falta preencher alguns campos!"), Dlg::Warning, Dlg::Ok);
            ui_->EdNome->setFocus();
            return;
        }
        if (QrTbUsuario.field(QStringLiteral("LOGIN_USU")).asString().trimmed().isEmpty()) {
            Dialogs::messageDlg(QStringLiteral("Falta preencher alguns campos!"), Dlg::Warning, Dlg::Ok);
            ui_->EdLogin->setFocus();
            return;
        }
    }
    if (senhaAlterada_) {
        const QString senha = ui_->EdSenha->text();
        QrTbUsuario.setField(QStringLiteral("SENHA_USU"), senha.isEmpty() ? QString() : PasswordHash::hash(senha));
    }
    // the user's row and his granted actions are saved together or not at all
    Connection* c = Connection::defaultConnection();
    c->beginTransaction();
    try {
        SalvarMenuUsuario();
        QrTbUsuario.post();
        c->commit();
    } catch (...) {
        c->rollback();
        throw;
    }
    ui_->EdSenha->clear();
    senhaAlterada_ = false;
    ui_->EdCod->setFocus();
}

void TFrCadUsuarios::BuExcluirClick()
{
    if (QrTbUsuario.state() != TableRecord::State::Edit || codigo() == 1)
        return;
    if (!ConfirmaExclusao())
        return;
    const int cod = codigo();
    Connection* c = Connection::defaultConnection();
    c->beginTransaction();
    try {
        // a code used again later inherits no action
        Query del(QStringLiteral(" DELETE FROM UsuarioMenu WHERE COD_USU = :COD_USU "));
        del.setParam(QStringLiteral("COD_USU"), cod);
        del.exec();
        QrTbUsuario.cancel();
        QrTbUsuario.remove();
        c->commit();
    } catch (...) {
        c->rollback();
        throw;
    }
    ui_->EdCod->setFocus();
}

void TFrCadUsuarios::BuCancelarClick()
{
    ui_->EdCod->setFocus();
    // the code's enter handler clears the form even when it had the focus
    if (focusHandlers().current() == ui_->EdCod)
        EdCodEnter();
}

void TFrCadUsuarios::BUFecharClick()
{
    close();
}

void TFrCadUsuarios::LocalizarClick()
{
    const TabelaCodigo* usuarios = TabelasCodigo::pesquisa(QStringLiteral("USUARIO"), QStringLiteral("COD_USU"),
                                                           QStringLiteral("NOME_USU"));
    CicloCadastro ciclo(ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir);
    if (ciclo.localizar(*usuarios, QStringLiteral("CadastroUsuario"))) {
        carregarUsuario();
        ui_->EdNome->setFocus();
    }
}
