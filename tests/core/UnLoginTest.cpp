/*
 * Drives the login form, both by itself and as the main window opens it, against a real user
 * table. A test stores a password, types a login and reads the outcome from the form's Tag, the
 * recorded messages and the user fields of the data module. Tag is 1 for an accepted login and 0
 * otherwise, and it also decides what leaving the form means: at 0 the program ends. The main
 * window shows the login from within its own show(), so the login's script has to be queued first.
 */
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/PasswordHash.h"
#include "base/ui/Application.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnLogin.h"
#include "core/UnMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Each test starts with a data module, an updated database and registered forms; the helpers store
// and read passwords and make one login attempt.
class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFrMenu::esperaAoFechar = 0;
        RegistrarForms();
        // The data module comes first, since AtualizarBd works on the database it has opened; the
        // tests use the user tables after both.
        env.createDm();
        AtualizarBd(false);
    }
    // Stores the value exactly as given, so the caller chooses between clear text and a hash made
    // beforehand.
    void senha(int cod, const QString& valor)
    {
        Query q(QStringLiteral("UPDATE USUARIO SET SENHA_USU = :s WHERE COD_USU = :c"));
        q.setParam("s", valor);
        q.setParam("c", cod);
        q.exec();
    }
    QString senhaGuardada(int cod)
    {
        Query q(QStringLiteral("SELECT SENHA_USU FROM USUARIO WHERE COD_USU = :c"));
        q.setParam("c", cod);
        q.open();
        return q.field("SENHA_USU").asString();
    }
    // shows the login form, types and presses Entrar; the form's Tag
    int entrar(const QString& login, const QString& senhaDigitada)
    {
        TFrLogin& f = Forms::get<TFrLogin>();
        ScriptedForms::showAndActivate(f);
        // The form may still hold the text of an earlier attempt, and typing would add to it.
        child<QLineEdit>(&f, "EdLogin")->clear();
        child<QLineEdit>(&f, "EdSenha")->clear();
        Drive::focus(child<QLineEdit>(&f, "EdLogin"));
        Drive::type(child<QLineEdit>(&f, "EdLogin"), login);
        Drive::focus(child<QLineEdit>(&f, "EdSenha"));
        Drive::type(child<QLineEdit>(&f, "EdSenha"), senhaDigitada);
        f.BUEntrarClick();
        // Read before the clean-up below, which overwrites Tag. A refused login leaves the form
        // open, so it has to be hidden here; an accepted one has already closed it.
        int tag = f.Tag;
        if (f.isVisible()) {
            f.Tag = 1;   // leave without ending the program
            f.hide();
        }
        return tag;
    }
    TestEnv env;
    ScriptedForms forms;
};

} // namespace

TEST_F(Login, ClearTextPasswordIsComparedExactlyAndThenHashed)
{
    senha(1, "Abc");
    struct Caso { const char* digitada; bool aceita; };
    // The accepted password comes last, because that login replaces the clear text with a hash and
    // the refusals would no longer test the clear-text comparison.
    for (Caso c : {Caso{"abc", false}, Caso{"Abc ", false}, Caso{"Abc", true}}) {
        // Cleared on each round, so the count of 1 below belongs to this attempt alone.
        env.dialogs.messages.clear();
        EXPECT_EQ(entrar("Administrador", QString::fromUtf8(c.digitada)), c.aceita ? 1 : 0) << c.digitada;
        if (!c.aceita) {
            ASSERT_EQ(env.dialogs.messages.size(), 1u);
            EXPECT_EQ(env.dialogs.last().caption, QStringLiteral("Login"));
            EXPECT_EQ(env.dialogs.last().text, QStringLiteral("Senha Incorreta"));
        }
    }
    EXPECT_EQ(env.dm().CodUsu, QStringLiteral("1"));
    EXPECT_TRUE(PasswordHash::isHash(senhaGuardada(1)));   // replaced by its hash
    // This second login is checked against the hash stored by the first.
    EXPECT_EQ(entrar("Administrador", "Abc"), 1);             // and still accepted
}

TEST_F(Login, HashedPasswordSetsTheUsersRights)
{
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU, CLII_USU, CLIA_USU, CLID_USU, CHEI_USU, CHEA_USU, CHED_USU)"
             " VALUES (2, 'Maria', 'maria', 1, 0, 0, 1, 1, 0)");
    senha(2, PasswordHash::hash("segredo"));
    // A wrong password comes first, to show that the stored hash is compared and not merely
    // recognised.
    EXPECT_EQ(entrar("maria", "outra"), 0);
    EXPECT_TRUE(env.dialogs.sawText("Senha Incorreta"));
    EXPECT_EQ(entrar("maria", "segredo"), 1);
    TDM& dm = env.dm();
    EXPECT_EQ(dm.CodUsu, QStringLiteral("2"));
    EXPECT_EQ(dm.NomeVendedor, QStringLiteral("Maria"));
    EXPECT_TRUE(dm.CLII_USU);
    // The data module starts with all six rights granted, so the false ones show that the login
    // took them from the user's row.
    EXPECT_FALSE(dm.CLIA_USU || dm.CLID_USU || dm.CHED_USU);
    EXPECT_TRUE(dm.CHEI_USU && dm.CHEA_USU);
}

TEST_F(Login, EmptyFieldsTryNothingAndAnUnknownLoginIsNamed)
{
    // User 1 has a valid password, so the first two attempts stop because of the blank field and
    // not because of a mismatch. They end without a message, unlike the unknown login.
    senha(1, "x");
    EXPECT_EQ(entrar("Administrador", ""), 0);
    EXPECT_EQ(entrar("", "x"), 0);
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_EQ(entrar("ninguem", "x"), 0);
    EXPECT_TRUE(env.dialogs.sawText("Não encontrou usuário"));
    // a user without a password cannot log in
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU, SENHA_USU) VALUES (3, 'Sem', 'sem', '')");
    EXPECT_EQ(entrar("sem", "qualquer"), 0);
}

TEST_F(Login, PasswordIsShownAsStars)
{
    TFrLogin& f = Forms::get<TFrLogin>();
    ScriptedForms::showAndActivate(f);
    QLineEdit* campo = child<QLineEdit>(&f, "EdSenha");
    Drive::focus(campo);
    Drive::type(campo, "ab");
    // displayText gives what the field draws; text() would still return "ab".
    EXPECT_EQ(campo->displayText(), QStringLiteral("**"));
    f.Tag = 1;   // leave without ending the program
    f.hide();
}

TEST_F(Login, SairEndsTheProgram)
{
    TFrLogin& f = Forms::get<TFrLogin>();
    ScriptedForms::showAndActivate(f);
    // Shows that the program was still running, so the end seen below comes from BuSairClick.
    EXPECT_FALSE(Application::terminated());
    f.BuSairClick();
    EXPECT_EQ(f.Tag, 0);
    EXPECT_TRUE(Application::terminated());
    // Ending the program this way also closes the database.
    EXPECT_FALSE(env.dm().ADOConnection1.isOpen());
}

TEST_F(Login, MainWindowAsksForTheLoginAndAppliesTheUsersActions)
{
    senha(1, PasswordHash::hash("admin"));
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU, SENHA_USU) VALUES (2, 'Caixa', 'caixa', 'abc')");
    // User 2 gets a single menu action, so exactly one may be enabled later.
    env.exec("INSERT INTO UsuarioMenu (COD_USU, Nome, Caption, ID_SISTEMA) VALUES (2, 'AcDefenirSenha', 'x', 1)");
    forms.then<TFrLogin>([](TFrLogin& f) {
        Drive::focus(child<QLineEdit>(&f, "EdLogin"));
        Drive::type(child<QLineEdit>(&f, "EdLogin"), "caixa");
        Drive::focus(child<QLineEdit>(&f, "EdSenha"));
        Drive::type(child<QLineEdit>(&f, "EdSenha"), "abc");
        Drive::click(child<QPushButton>(&f, "BUEntrar"));
    });
    TFrMenu menu;
    menu.show();
    // By the time show() returns, the login has been shown once and completed.
    EXPECT_EQ(forms.shown, QStringList{"FrLogin"});
    EXPECT_EQ(env.dm().CodUsu, QStringLiteral("2"));
    // Gathers the names of all enabled actions, so the comparison fails on a missing one as well
    // as on one too many.
    QStringList ativas;
    for (QAction* a : menu.ActionList1)
        if (a->isEnabled())
            ativas << a->objectName();
    EXPECT_EQ(ativas, QStringList{"AcDefenirSenha"});
    EXPECT_FALSE(Application::terminated());
}

TEST_F(Login, MainWindowEndsWhenTheLoginIsLeft)
{
    senha(1, PasswordHash::hash("admin"));
    // Leaves the login without trying a password, so no user is set when the main window goes on.
    forms.then<TFrLogin>([](TFrLogin& f) { Drive::click(child<QPushButton>(&f, "BuSair")); });
    TFrMenu menu;
    menu.show();
    EXPECT_TRUE(Application::terminated());
    // With nobody logged in, no action of the main window may remain usable.
    for (QAction* a : menu.ActionList1)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}
