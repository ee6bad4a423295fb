/*
 * Edits one user at a time: CicloCadastro drives opening, saving and deleting, and the lambdas set
 * in Ganchos supply what is particular to users. Name, login and the six rights are linked to
 * QrTbUsuario through fonte_, while the password and the granted actions are moved by hand in
 * those lambdas. The actions are the checkable lines of ClMenu, which CdItensMenu ties to action
 * names by their row number. User 1 is a special case: its actions are all ticked, its rights are
 * locked and it cannot be deleted.
 */
#include "core/UnSeguranca.h"

#include "base/PasswordHash.h"
#include "base/db/WriteTransaction.h"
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
#include "core/Usuarios.h"
#include "ui_UnSeguranca.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

namespace {
// The constructor pairs entry i with box i of its checks array, so both lists must change
// together, along with the loop's bound of 6.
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

    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir, ui_->BuLocalizar, ui_->BuCancelar,
                                      ui_->BUFechar, ui_->EdNome});
    ciclo_->setTabela(TabelasCodigo::pesquisa(QStringLiteral("USUARIO"), QStringLiteral("COD_USU"),
                                              QStringLiteral("NOME_USU")));
    ciclo_->setRegistro([this] { return &QrTbUsuario; });
    ciclo_->setFonte(fonte_);
    ciclo_->setQuemChamou(QStringLiteral("CadastroUsuario"));
    ciclo_->setProporAoEntrar(false);
    ciclo_->setAvisoComoDialogo(true);
    ciclo_->obrigatorio(QStringLiteral("NOME_USU"), ui_->EdNome);
    ciclo_->obrigatorio(QStringLiteral("LOGIN_USU"), ui_->EdLogin);
    Ganchos();
    installConventions();

    // the stored password is never shown: any edit of the field, also clearing
    // the empty field, says that the password is to be replaced (or removed)
    connect(ui_->EdSenha, &QLineEdit::textEdited, this, [this] { senhaAlterada_ = true; });
    ui_->EdSenha->installEventFilter(this);
}

// textEdited is emitted only when the text changes, so Delete or Backspace in an already empty
// field would go unnoticed; the filter catches these keys and marks the password as edited. The
// event is passed on, so the key still does its normal work.
bool TFrCadUsuarios::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->EdSenha && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Delete || k == Qt::Key_Backspace)
            senhaAlterada_ = true;
    }
    return Form::eventFilter(watched, event);
}

// Resets the field, its hint and the edited mark together: a mark left over from the previous user
// would make the next save overwrite a password that nobody touched.
void TFrCadUsuarios::limparSenha()
{
    ui_->EdSenha->clear();
    ui_->EdSenha->setPlaceholderText(QString());
    senhaAlterada_ = false;
}

void TFrCadUsuarios::Ganchos()
{
    CicloCadastro::Ganchos& g = ciclo_->ganchos;
    g.aoEntrar = [this] {
        // Group headers lack the checkable flag and are passed over; giving one a check state
        // would draw a box on it.
        for (int i = 0; i < ui_->ClMenu->count(); ++i)
            if (ui_->ClMenu->item(i)->flags() & Qt::ItemIsUserCheckable)
                ui_->ClMenu->item(i)->setCheckState(Qt::Unchecked);
        limparSenha();
    };
    g.antesDeAbrir = [this] {
        // "01" is the administrator's code 1: codes are numbers
        ui_->EdCod->setText(QString::number(codigo()));
        limparSenha();
        CarregarMenuUsuario();
    };
    g.novaLinha = [this] {
        // A new user starts with the six record rights at 1, the first of the two values given to
        // each CheckLink.
        for (const char* d : Direitos)
            QrTbUsuario.setField(QString::fromLatin1(d), 1);
    };
    g.linhaExistente = [this] {
        ui_->BuExcluir->setEnabled(codigo() != 1);
        QrTbUsuario.setField(QStringLiteral("NOME_USU"), QrTbUsuario.field(QStringLiteral("NOME_USU")).asString().trimmed());
        // A stored password shows only as this hint; the field stays empty and, unless it is
        // edited, saving leaves SENHA_USU alone.
        if (!QrTbUsuario.field(QStringLiteral("SENHA_USU")).asString().trimmed().isEmpty())
            ui_->EdSenha->setPlaceholderText(QStringLiteral("(senha cadastrada)"));
    };
    g.gravar = [this] {
        senhaRemovida_ = false;
        if (senhaAlterada_) {
            const QString senha = ui_->EdSenha->text();
            // Must be read before the new value is set, or the old state is lost. Typing "abc"
            // stores its hash; emptying the field of a user who had a password stores an empty
            // text and sets senhaRemovida_; doing so for a user without one reports no removal.
            const bool tinha = !QrTbUsuario.field(QStringLiteral("SENHA_USU")).asString().trimmed().isEmpty();
            QrTbUsuario.setField(QStringLiteral("SENHA_USU"), senha.isEmpty() ? QStringLiteral("") : PasswordHash::hash(senha));
            senhaRemovida_ = senha.isEmpty() && tinha;
        }
        // the user's row and his granted actions are saved together or not at all
        try {
            WriteTransaction t;
            SalvarMenuUsuario(t);
            QrTbUsuario.post();
            t.commit();
        } catch (...) {
            // Dropped when saving fails, so that a removal which was not stored is not announced
            // later; the error itself goes on to the caller.
            senhaRemovida_ = false;
            throw;
        }
    };
    g.aposGravar = [this](CicloCadastro::Linha) {
        // This clears senhaAlterada_ but not senhaRemovida_, which has to last until the box below
        // has been decided.
        limparSenha();
        if (senhaRemovida_)
            Dialogs::showMessage(MsgSenhaRemovida(codigo(), QrTbUsuario.field(QStringLiteral("NOME_USU")).asString()));
        senhaRemovida_ = false;
        ui_->EdCod->setFocus();
    };
    g.semGravar = [] {};
    g.podeExcluir = [this] { return codigo() != 1; };
    g.remover = [this] {
        // The granted actions and the user's row are removed in one transaction, committed only
        // after both steps.
        const qint64 cod = codigo();
        WriteTransaction t;
        Usuarios::removerAcoes(t, cod);
        QrTbUsuario.cancel();
        QrTbUsuario.remove();
        t.commit();
    };
}

QString TFrCadUsuarios::MsgSenhaRemovida(qint64 codigo, const QString& nome)
{
    if (codigo == 1)
        return QStringLiteral("A senha do usuário 1 foi removida:\r\no sistema não vai mais pedir usuário e senha ao iniciar.");
    // The name goes in last: with chained arg calls, a marker such as %2 inside an earlier text
    // would be replaced by the next call.
    return QStringLiteral("A senha do usuário %1 (%2) foi removida.").arg(codigo).arg(nome.trimmed());
}

TFrCadUsuarios::~TFrCadUsuarios()
{
    // the links go before the record they listen to (a child would outlive it)
    delete fonte_;
}

qint64 TFrCadUsuarios::codigo() const
{
    return ciclo_->codigo();
}

void TFrCadUsuarios::FormShow()
{
    ciclo_->mostrar();
    ui_->EdCod->setText(QStringLiteral("1"));
    // Has to run before a user is opened, since CarregarMenuUsuario ticks lines by the row numbers
    // recorded here.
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
    // Sorting comes before the list is filled: the loop starts a header whenever the category
    // differs from the previous row's, so unsorted rows would repeat headers, and the row numbers
    // stored below would no longer follow the table's order.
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
        // Headers take list rows too, so this number differs from r. With two actions under one
        // category and one under the next, the headers are rows 0 and 3 and the actions get 1, 2
        // and 4.
        CdItensMenu.setValue(r, QStringLiteral("Item"), ui_->ClMenu->row(item));
    }
    // two columns: tall enough for half of the lines
    if (ui_->ClMenu->count() > 0) {
        // Rounded up: 5 lines give (5 + 1) / 2 = 3 rows, so the odd line still fits.
        int linhas = (ui_->ClMenu->count() + 1) / 2;
        ui_->ClMenu->setMinimumHeight(linhas * ui_->ClMenu->sizeHintForRow(0) + 2 * ui_->ClMenu->frameWidth() + 4);
    }
}

void TFrCadUsuarios::FormClose()
{
    ciclo_->fechar();
}

void TFrCadUsuarios::habilitarDireitos(bool sim)
{
    ui_->ClMenu->setEnabled(sim);
    ui_->GbCliente->setEnabled(sim);
    ui_->GbCheque->setEnabled(sim);
    for (QCheckBox* c : {ui_->CkCLII_USU, ui_->CkCLIA_USU, ui_->CkCLID_USU, ui_->CkCHEI_USU, ui_->CkCHEA_USU, ui_->CkCHED_USU})
        c->setEnabled(sim);
}

// For a code other than 1 the ticks are cleared first and the stored actions ticked after, so
// nothing of the previously shown user remains. A stored name without a line in the menu list is
// skipped. User 1 is not looked up: its lines are all ticked and then locked.
void TFrCadUsuarios::CarregarMenuUsuario()
{
    const qint64 cod = codigo();
    if (cod != 1) {
        habilitarDireitos(true);
        for (int i = 0; i < ui_->ClMenu->count(); ++i)
            if (ui_->ClMenu->item(i)->flags() & Qt::ItemIsUserCheckable)
                ui_->ClMenu->item(i)->setCheckState(Qt::Unchecked);
        for (const QString& nome : Usuarios::acoes(cod)) {
            int r = CdItensMenu.locate(QStringLiteral("Nome"), nome);
            if (r < 0)
                continue;
            int item = CdItensMenu.value(r, QStringLiteral("Item")).toInt();
            if (QListWidgetItem* it = ui_->ClMenu->item(item))
                it->setCheckState(Qt::Checked);
        }
    } else {
        for (int i = 0; i < ui_->ClMenu->count(); ++i)
            if (ui_->ClMenu->item(i)->flags() & Qt::ItemIsUserCheckable)
                ui_->ClMenu->item(i)->setCheckState(Qt::Checked);
        habilitarDireitos(false);
    }
}

// Writes inside the caller's transaction and leaves the commit to it. Without a typed code nothing
// is written; with no line ticked an empty list is still handed on.
void TFrCadUsuarios::SalvarMenuUsuario(WriteTransaction& t)
{
    if (ui_->EdCod->text().trimmed().isEmpty())
        return;
    std::vector<Usuarios::Acao> marcadas;
    for (int i = 0; i < ui_->ClMenu->count(); ++i) {
        QListWidgetItem* it = ui_->ClMenu->item(i);
        if (!(it->flags() & Qt::ItemIsUserCheckable) || it->checkState() != Qt::Checked)
            continue;
        // The reverse of the lookup made on loading: from list row i back to the action's name
        // through Item.
        int r = CdItensMenu.locate(QStringLiteral("Item"), i);
        if (r >= 0)
            marcadas.push_back({it->text(), CdItensMenu.value(r, QStringLiteral("Nome")).toString()});
    }
    Usuarios::gravarAcoes(t, codigo(), marcadas);
}

void TFrCadUsuarios::BuIncluirClick()
{
    ciclo_->salvar();
}

void TFrCadUsuarios::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadUsuarios::BuCancelarClick()
{
    ciclo_->cancelar();
}

void TFrCadUsuarios::BUFecharClick()
{
    close();
}

void TFrCadUsuarios::LocalizarClick()
{
    ciclo_->localizar();
}
