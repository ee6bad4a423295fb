/*
 * Drives the user form through its widgets and checks what reaches the USUARIO and UsuarioMenu
 * tables. Entering a code and moving the focus away makes the form load that user or start a new
 * one; tests then edit fields, tick actions, and save or delete. Answers to dialogs are queued
 * before the step that opens the dialog, because the question is asked while the handler runs.
 * Results are mostly read back by SQL, so they show what was stored and not just what the form
 * displays.
 */
#include "ScriptedForms.h"
#include "DuasInstalacoes.h"
#include "TestEnv.h"
#include "base/PasswordHash.h"
#include "base/db/DbError.h"
#include "app/RegistroForms.h"
#include "core/CicloCadastro.h"
#include "core/UnMenu.h"
#include "core/UnSeguranca.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

class Usuarios : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A static member, so it is set again for each test instead of keeping what an earlier one
        // left.
        TFrMenu::esperaAoFechar = 0;
        RegistrarForms();
        env.createDm();
        menu = std::make_unique<TFrMenu>();
        menu->show();
        f = &Forms::get<TFrCadUsuarios>();
        ScriptedForms::showAndActivate(*f);
    }
    void TearDown() override
    {
        f->hide();
        menu.reset();
    }

    QLineEdit* ed(const char* n) { return child<QLineEdit>(f, n); }
    QListWidget* lista() { return child<QListWidget>(f, "ClMenu"); }
    QListWidgetItem* item(const QString& caption)
    {
        // Rows that cannot be ticked are skipped, so a header never matches, whatever its caption.
        // Callers use the result at once, so the caption must match a row exactly, accents
        // included.
        for (int i = 0; i < lista()->count(); ++i)
            if (lista()->item(i)->text() == caption && (lista()->item(i)->flags() & Qt::ItemIsUserCheckable))
                return lista()->item(i);
        return nullptr;
    }
    int marcados()
    {
        int n = 0;
        // A header has no tick and counts as unchecked, so the sum covers actions only.
        for (int i = 0; i < lista()->count(); ++i)
            if (lista()->item(i)->checkState() == Qt::Checked)
                ++n;
        return n;
    }
    // enters a code and leaves the field, as the user does
    void codigo(const QString& c)
    {
        // The form reacts when the field loses the focus. On a second call the focus may already
        // be in EdNome, and then setText alone would load nothing; entering EdCod first guarantees
        // that it is left again.
        Drive::focus(ed("EdCod"));
        ed("EdCod")->setText(c);
        Drive::focus(ed("EdNome"));
    }
    void digita(const char* campo, const QString& texto)
    {
        Drive::focus(ed(campo));
        // Selecting everything first makes the typed text replace the old value: "Chefe" takes the
        // place of "Administrador" instead of being added to it.
        ed(campo)->selectAll();
        Drive::type(ed(campo), texto);
    }
    QStringList concedidas(int cod)
    {
        // Sorted by Nome so that tests can compare whole lists: ticking "Cheques" and then
        // "Situações" still gives AcCadSituacoes before CadCheques.
        Query q(QStringLiteral("SELECT Nome, ID_SISTEMA FROM UsuarioMenu WHERE COD_USU = :c ORDER BY Nome"));
        q.setParam("c", cod);
        q.open();
        QStringList l;
        for (; !q.eof(); q.next()) {
            // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions
            // that return void.
            EXPECT_EQ(q.field("ID_SISTEMA").asInteger(), 1);
            l << q.field("Nome").asString();
        }
        return l;
    }

    // Declared first and so destroyed last: the test database outlives the forms and the menu
    // window.
    TestEnv env;
    ScriptedForms forms;
    std::unique_ptr<TFrMenu> menu;
    TFrCadUsuarios* f = nullptr;
};

} // namespace

TEST_F(Usuarios, AdministratorHasEveryActionTickedAndCannotBeDeleted)
{
    codigo("01");   // a number: the administrator's code
    EXPECT_EQ(ed("EdCod")->text(), QStringLiteral("1"));
    EXPECT_EQ(ed("EdNome")->text(), QStringLiteral("Administrador"));
    EXPECT_EQ(marcados(), menu->ActionList1.size());
    EXPECT_FALSE(lista()->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(f, "GbCliente")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(f, "BuExcluir")->isEnabled());
    // The caption tells the mode: "&Alterar" for a code that exists, "&Incluir" for a new one, as
    // with code 2 in the next test.
    EXPECT_EQ(child<QPushButton>(f, "BuIncluir")->text(), QStringLiteral("&Alterar"));
    EXPECT_TRUE(ed("EdSenha")->text().isEmpty());   // the stored value is never loaded
    // the list: one header per category, every action once
    EXPECT_EQ(lista()->count(), menu->ActionList1.size() + 6);
}

TEST_F(Usuarios, NewUserNeedsNameAndLoginAndSavesHashAndActions)
{
    codigo("2");
    EXPECT_EQ(child<QPushButton>(f, "BuIncluir")->text(), QStringLiteral("&Incluir"));
    // A new user starts with these six boxes ticked but with no action granted.
    for (const char* c : {"CkCLII_USU", "CkCLIA_USU", "CkCLID_USU", "CkCHEI_USU", "CkCHEA_USU", "CkCHED_USU"})
        EXPECT_TRUE(child<QCheckBox>(f, c)->isChecked()) << c;
    EXPECT_EQ(marcados(), 0);
    digita("EdNome", "Maria");
    // The login is still empty here, so the save must stop before any row is written.
    f->BuIncluirClick();
    EXPECT_TRUE(env.dialogs.sawText("Falta preencher alguns campos!"));
    EXPECT_TRUE(concedidas(2).isEmpty());

    digita("EdLogin", "maria");
    digita("EdSenha", "segredo");
    // "segredo" has seven letters, hence seven asterisks; displayText gives the masked text, while
    // text() would give the letters.
    EXPECT_EQ(ed("EdSenha")->displayText(), QStringLiteral("*******"));
    // The box starts ticked, so one click clears it: CLID_USU is stored as 0 while the untouched
    // CLII_USU stays 1.
    child<QCheckBox>(f, "CkCLID_USU")->click();
    item("Cheques")->setCheckState(Qt::Checked);
    item("Situações")->setCheckState(Qt::Checked);
    f->BuIncluirClick();
    // The rows hold the names of the actions, not the captions ticked above.
    EXPECT_EQ(concedidas(2), (QStringList{"AcCadSituacoes", "CadCheques"}));
    Query u(QStringLiteral("SELECT * FROM USUARIO WHERE COD_USU = 2"));
    u.open();
    ASSERT_EQ(u.recordCount(), 1);
    EXPECT_EQ(u.field("LOGIN_USU").asString(), QStringLiteral("maria"));
    // The column holds a hash, so it is checked with verify and not compared with the typed text.
    EXPECT_TRUE(PasswordHash::verify(u.field("SENHA_USU").asString(), "segredo"));
    EXPECT_EQ(u.field("CLID_USU").asInteger(), 0);
    EXPECT_EQ(u.field("CLII_USU").asInteger(), 1);

    // unticking an action removes its row; an untouched password is kept
    codigo("2");
    EXPECT_EQ(marcados(), 2);
    item("Cheques")->setCheckState(Qt::Unchecked);
    env.dialogs.answer(Dlg::Yes);
    f->BuIncluirClick();
    EXPECT_EQ(concedidas(2), QStringList{"AcCadSituacoes"});
    // Opening the same query again reads the row as it is after the second save.
    u.open();
    EXPECT_TRUE(PasswordHash::verify(u.field("SENHA_USU").asString(), "segredo"));
}

TEST_F(Usuarios, DuplicateLoginChangesNothing)
{
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU) VALUES (2, 'Maria', 'maria')");
    env.exec("INSERT INTO UsuarioMenu (COD_USU, Nome, Caption, ID_SISTEMA) VALUES (3, 'AcSair', 'Sair', 1)");
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU) VALUES (3, 'José', 'jose')");
    codigo("3");
    digita("EdLogin", "MARIA");   // the same login in other case
    item("Cheques")->setCheckState(Qt::Checked);
    env.dialogs.answer(Dlg::Yes);
    Drive::click(child<QPushButton>(f, "BuIncluir"));
    ASSERT_EQ(env.dialogs.messages.size(), 2u);   // the confirmation and the refusal
    EXPECT_TRUE(env.dialogs.last().text.contains("LOGIN_USU"));
    // The new tick on "Cheques" is not there either: the refused login takes the changes to the
    // actions with it.
    EXPECT_EQ(concedidas(3), QStringList{"AcSair"});
    Query u(QStringLiteral("SELECT LOGIN_USU FROM USUARIO WHERE COD_USU = 3"));
    u.open();
    EXPECT_EQ(u.field("LOGIN_USU").asString(), QStringLiteral("jose"));
}

TEST_F(Usuarios, DeletingAUserDeletesHisActions)
{
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU) VALUES (4, 'Ana', 'ana')");
    env.exec("INSERT INTO UsuarioMenu (COD_USU, Nome, Caption, ID_SISTEMA) VALUES (4, 'AcSair', 'Sair', 1)");
    codigo("4");
    EXPECT_TRUE(child<QPushButton>(f, "BuExcluir")->isEnabled());
    // "Não" comes first to show that the question alone deletes nothing; the same form then goes
    // on with "Sim".
    env.dialogs.answer(Dlg::No);
    f->BuExcluirClick();
    EXPECT_EQ(concedidas(4), QStringList{"AcSair"});
    env.dialogs.answer(Dlg::Yes);
    f->BuExcluirClick();
    EXPECT_TRUE(concedidas(4).isEmpty());
    Query u(QStringLiteral("SELECT count(*) AS n FROM USUARIO WHERE COD_USU = 4"));
    u.open();
    EXPECT_EQ(u.field("n").asInteger(), 0);
}

TEST_F(Usuarios, AUserAnotherInstallationChangedSinceItWasLoadedKeepsHimselfAndHisActions)
{
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU) VALUES (4, 'Ana', 'ana')");
    env.exec("INSERT INTO UsuarioMenu (COD_USU, Nome, Caption, ID_SISTEMA) VALUES (4, 'AcSair', 'Sair', 1)");
    // The user has to be loaded before the other connection changes him, or the form would already
    // hold the new name and have no difference to notice.
    codigo("4");
    Connection outra(QStringLiteral("outra"));
    abrirOutraInstalacao(outra, env.path(QStringLiteral("Cheques.her")));
    Query(QStringLiteral("UPDATE USUARIO SET NOME_USU = 'Ana Maria' WHERE COD_USU = 4"), &outra).exec();
    env.dialogs.answer(Dlg::Yes);
    Drive::click(child<QPushButton>(f, "BuExcluir"));
    ASSERT_EQ(env.dialogs.messages.size(), 2u);   // the confirmation and the refusal
    EXPECT_TRUE(env.dialogs.last().text.contains(QStringLiteral("Nada foi excluído"))) << env.dialogs.last().text.toStdString();
    EXPECT_EQ(concedidas(4), QStringList{"AcSair"});
    Query u(QStringLiteral("SELECT NOME_USU FROM USUARIO WHERE COD_USU = 4"));
    u.open();
    EXPECT_EQ(u.field("NOME_USU").asString(), QStringLiteral("Ana Maria"));
    outra.close();
}

namespace {

QString senhaGuardada(int cod)
{
    // Reads the column directly, since the form never shows it. The user must exist, because the
    // row is not checked for.
    Query q(QStringLiteral("SELECT SENHA_USU FROM USUARIO WHERE COD_USU = :c"));
    q.setParam("c", cod);
    q.open();
    return q.field("SENHA_USU").asString();
}

// what the main window reads at the next start
bool adminTemSenha()
{
    // A value made only of blanks counts as no password.
    return !senhaGuardada(1).trimmed().isEmpty();
}

} // namespace

TEST_F(Usuarios, EmptyingThePasswordFieldRemovesTheAdministratorsPassword)
{
    env.exec(QStringLiteral("UPDATE USUARIO SET SENHA_USU = '%1' WHERE COD_USU = 1").arg(PasswordHash::hash("admin")));
    // an untouched field keeps the stored password, and no box says otherwise
    codigo("1");
    EXPECT_TRUE(ed("EdSenha")->text().isEmpty());   // never loaded
    // The placeholder is the only sign in the empty field that a password is stored.
    EXPECT_EQ(ed("EdSenha")->placeholderText(), QStringLiteral("(senha cadastrada)"));
    digita("EdNome", "Chefe");
    env.dialogs.answer(Dlg::Yes);
    f->BuIncluirClick();
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    EXPECT_TRUE(PasswordHash::verify(senhaGuardada(1), "admin"));

    // select all and Delete on the (empty) field: the password goes, and a box says so
    env.dialogs.messages.clear();
    codigo("1");
    Drive::focus(ed("EdSenha"));
    ed("EdSenha")->selectAll();
    // The field is empty already, so Delete changes no text; the key press itself has to count as
    // the wish to remove the password.
    Drive::key(ed("EdSenha"), Qt::Key_Delete);
    env.dialogs.answer(Dlg::Yes);
    f->BuIncluirClick();
    EXPECT_FALSE(adminTemSenha());
    // The full list is compared, so an extra box would fail the test as well as a missing one.
    EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("Confirma a alteração?"),
                                                TFrCadUsuarios::MsgSenhaRemovida(1, QStringLiteral("Chefe"))}));
    EXPECT_TRUE(env.dialogs.texts().last().contains(QStringLiteral("não vai mais pedir usuário e senha")));
    EXPECT_TRUE(ed("EdCod")->hasFocus());
}

TEST_F(Usuarios, APasswordTypedAndErasedAgainIsRemovedAndANewOneReplacesIt)
{
    // The stored value is plain text and no hash; saving "nova" must put a hash in its place.
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU, SENHA_USU) VALUES (2, 'Maria', 'maria', 'antiga')");
    codigo("2");
    digita("EdSenha", "nova");
    env.dialogs.answer(Dlg::Yes);
    f->BuIncluirClick();
    EXPECT_TRUE(PasswordHash::verify(senhaGuardada(2), "nova"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});

    env.dialogs.messages.clear();
    codigo("2");
    digita("EdSenha", "x");
    // The field ends as empty as it was when loaded, yet it was edited, so this counts as removal
    // and not as "untouched".
    Drive::key(ed("EdSenha"), Qt::Key_Backspace);
    env.dialogs.answer(Dlg::Yes);
    f->BuIncluirClick();
    EXPECT_TRUE(senhaGuardada(2).isEmpty());
    EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("Confirma a alteração?"),
                                                QStringLiteral("A senha do usuário 2 (Maria) foi removida.")}));
    // a user without a password: emptying the field again says nothing
    env.dialogs.messages.clear();
    codigo("2");
    Drive::focus(ed("EdSenha"));
    Drive::key(ed("EdSenha"), Qt::Key_Delete);
    env.dialogs.answer(Dlg::Yes);
    f->BuIncluirClick();
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
}

TEST_F(Usuarios, ACodeOutOfRangeOrWithLettersLoadsNoUser)
{
    Drive::focus(ed("EdCod"));
    // Above 2147483647, the largest 32-bit integer, so the text cannot become an int code. It must
    // stay in the field for the user to correct.
    ed("EdCod")->setText(QStringLiteral("99999999999"));
    Drive::focus(ed("EdNome"));
    Drive::settle();
    EXPECT_EQ(env.dialogs.texts(), QStringList{CicloCadastro::MsgCodigoGrande(QStringLiteral("99999999999"))});
    EXPECT_TRUE(ed("EdNome")->text().isEmpty());   // not the administrator, nor user 0
    EXPECT_EQ(ed("EdCod")->text(), QStringLiteral("99999999999"));
    EXPECT_TRUE(ed("EdCod")->hasFocus());
    EXPECT_FALSE(child<QPushButton>(f, "BuIncluir")->isEnabled());
    // a paste with letters is refused whole
    ed("EdCod")->clear();
    // The 12 is not picked out of "ab12": the field stays empty.
    QApplication::clipboard()->setText(QStringLiteral("ab12"));
    ed("EdCod")->paste();
    EXPECT_TRUE(ed("EdCod")->text().isEmpty());
}
