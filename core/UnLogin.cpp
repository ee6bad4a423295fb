/*
 * Asks for login and password, checks them against the user's row and puts code, name and rights
 * into DM for the rest of the program. Tag is the result the caller reads: FormShow sets 0 and a
 * valid login 1. As long as it is 0, both reject and closeEvent go through SairSistema, which
 * closes the database and ends the program.
 */
#include "core/UnLogin.h"

#include "base/PasswordHash.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "core/UnDm.h"
#include "core/Usuarios.h"
#include "ui_UnLogin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QScreen>

namespace {

// Draws the picture in code: a circle 50 wide above a block 80 wide, both centred at x = 65, half
// of the 130 pixels.
QPixmap figuraLogin()
{
    QPixmap pm(130, 160);
    pm.fill(QColor(31, 78, 132));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QRectF(40, 28, 50, 50));
    p.drawRoundedRect(QRectF(25, 84, 80, 50), 22, 22);
    return pm;
}

} // namespace

TFrLogin::TFrLogin(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrLogin>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui_->ImgLogin->setPixmap(figuraLogin());
    setStyleSheet(QStringLiteral("QDialog#FrLogin { border: 1px solid #1f4e84; }"));
    installConventions();
    focusHandlers().onExit(ui_->EdLogin, [this] { EdLoginExit(); });
    Application::onClick(ui_->BUEntrar, this, &TFrLogin::BUEntrarClick);
    Application::onClick(ui_->BuSair, this, &TFrLogin::BuSairClick);
}

TFrLogin::~TFrLogin() = default;

void TFrLogin::FormShow()
{
    Tag = 0;
    saindo_ = false;
    // Moves the form's middle onto the screen's: an area centre of (959, 519) less the form's own
    // (199, 149) puts the corner at (760, 370).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    ui_->EdLogin->setFocus();
}

void TFrLogin::EdLoginExit()
{
    // Cleared first, so the name found for an earlier login does not stay beside a new one.
    ui_->EdNome->clear();
    if (ui_->EdLogin->text().isEmpty())
        return;
    ui_->EdNome->setText(Usuarios::nomePorLogin(ui_->EdLogin->text(), &DM->ADOConnection1));
}

void TFrLogin::BUEntrarClick()
{
    ui_->EdLogin->setText(ui_->EdLogin->text().trimmed());
    if (ui_->EdLogin->text().isEmpty()) {
        ui_->EdLogin->setFocus();
        return;
    }
    if (ui_->EdSenha->text().isEmpty()) {
        ui_->EdSenha->setFocus();
        return;
    }
    if (ValidarLogin()) {
        // Set before accept, because reject and closeEvent take 0 as leaving the program.
        Tag = 1;
        accept();
    }
}

bool TFrLogin::ValidarLogin()
{
    Query q = Usuarios::porLogin(ui_->EdLogin->text(), &DM->ADOConnection1);
    if (q.isEmpty()) {
        q.close();
        Dialogs::messageDlg(QStringLiteral("Não encontrou usuário"), Dlg::Warning, Dlg::Ok);
        ui_->EdLogin->setFocus();
        return false;
    }
    const QString armazenada = q.field(QStringLiteral("SENHA_USU")).asString();
    const QString digitada = ui_->EdSenha->text();
    const bool emClaro = !PasswordHash::isHash(armazenada);
    // emClaro tells which comparison fits the stored form; an empty stored text never matches.
    const bool confere = emClaro ? (!armazenada.isEmpty() && PasswordHash::equalsConstantTime(armazenada, digitada))
                                 : PasswordHash::verify(armazenada, digitada);
    if (!confere) {
        q.close();
        Dialogs::message(QStringLiteral("Login"), QStringLiteral("Senha Incorreta"), Dlg::Warning, Dlg::Ok);
        ui_->EdSenha->setFocus();
        return false;
    }
    const int codigo = q.field(QStringLiteral("cod_usu")).asInteger();
    // Kept as text: TFrMenu compares it with "1" to recognise the administrator. Each right below
    // counts only when its column holds exactly 1.
    DM->CodUsu = QString::number(codigo);
    DM->NomeVendedor = q.field(QStringLiteral("NOME_USU")).asString();
    DM->CLII_USU = q.field(QStringLiteral("CLII_USU")).asInteger() == 1;
    DM->CLIA_USU = q.field(QStringLiteral("CLIA_USU")).asInteger() == 1;
    DM->CLID_USU = q.field(QStringLiteral("CLID_USU")).asInteger() == 1;
    DM->CHEI_USU = q.field(QStringLiteral("CHEI_USU")).asInteger() == 1;
    DM->CHEA_USU = q.field(QStringLiteral("CHEA_USU")).asInteger() == 1;
    DM->CHED_USU = q.field(QStringLiteral("CHED_USU")).asInteger() == 1;
    q.close();
    if (emClaro) {
        // a password an older file kept in the clear is replaced by its hash
        Usuarios::gravarSenha(codigo, PasswordHash::hash(digitada), &DM->ADOConnection1);
    }
    ui_->EdSenha->clear();
    return true;
}

void TFrLogin::BuSairClick()
{
    SairSistema();
    reject();
}

// Can be reached twice in one exit: BuSairClick calls it and then reject, which calls it again
// while Tag is 0. saindo_ lets only the first call through.
void TFrLogin::SairSistema()
{
    if (saindo_)
        return;
    saindo_ = true;
    Tag = 0;
    DM->ADOConnection1.close();
    QCoreApplication::processEvents();
    Application::terminate();
}

void TFrLogin::reject()
{
    if (Tag == 0)
        SairSistema();
    Form::reject();
}

void TFrLogin::closeEvent(QCloseEvent* event)
{
    if (Tag == 0)
        SairSistema();
    Form::closeEvent(event);
}
