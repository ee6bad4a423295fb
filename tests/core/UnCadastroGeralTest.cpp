/*
 * Tests one form that maintains several code and description tables, here BANCO with text codes
 * and SitCheque with integer codes. The opener names the table and its two columns in public
 * fields, and CodRetorno works both ways: going in it picks the code to open, or is empty to have
 * one proposed; coming out it is the saved code, or empty if nothing was saved. Scripts queued in
 * ScriptedForms act on the open form, and the database and the recorded dialogs are checked
 * afterwards. Moving focus into the code field proposes a code and leaving it loads the row, so
 * the order of focus calls matters.
 */
#include "ScriptedForms.h"
#include "BancoAtualizado.h"
#include "Consultas.h"
#include "TestEnv.h"
#include "base/db/Query.h"
#include "core/UnCadastroGeral.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

using Consulta::valor;

class CadastroGeralTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);   // every table of a new database, with its seed rows
        env.createDm();
        // The blanks after 'Bradesco' are needed by the alteration test, which expects the
        // description to be shown and saved without them.
        env.exec(QStringLiteral("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('001','Banco do Brasil'),"
                                "('237','Bradesco   ')"));
    }

    // as an opener: set the fields, show, read CodRetorno
    QString abre(const QString& tabela, const QString& codigo, const QString& descricao, const QString& codRetorno,
                 std::function<void(TFrCadastroGeral&)> script)
    {
        TFrCadastroGeral& f = Forms::get<TFrCadastroGeral>();
        // The opener supplies the title. Any table other than BANCO gets the situation title here,
        // even the one that the form refuses.
        f.setWindowTitle(tabela == QLatin1String("BANCO") ? QStringLiteral("Cadastro de Bancos")
                                                          : QStringLiteral("Cadastro Situação de Cheques/Títulos"));
        f.Tabela = tabela;
        f.Codigo = codigo;
        f.Descricao = descricao;
        f.QuemChamou = QStringLiteral("FrCadCheques");
        // Set on every opening, because a value left from an earlier one would be taken as the
        // code to open.
        f.CodRetorno = codRetorno;
        forms.then<TFrCadastroGeral>(std::move(script));
        Forms::showModal(f);
        return f.CodRetorno;
    }
    QString banco(const QString& codRetorno, std::function<void(TFrCadastroGeral&)> script)
    {
        // A code such as "237" opens the existing row, "999" opens a new row with that code, and
        // an empty string asks for a proposal.
        return abre(QStringLiteral("BANCO"), QStringLiteral("COD_BAN"), QStringLiteral("DESC_BAN"), codRetorno,
                    std::move(script));
    }
    QString situacao(std::function<void(TFrCadastroGeral&)> script)
    {
        // CodRetorno is passed empty, so the form starts on a proposed code; a script that wants
        // an existing situation enters it in the code field.
        return abre(QStringLiteral("SitCheque"), QStringLiteral("COD_SIT"), QStringLiteral("DESC_SIT"), QString(),
                    std::move(script));
    }

    static QLineEdit* cod(Form& f) { return child<QLineEdit>(&f, "EdCod"); }
    static QLineEdit* nome(Form& f) { return child<QLineEdit>(&f, "EdNome"); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }

    TestEnv env;
    ScriptedForms forms;
};

TEST_F(CadastroGeralTest, ProposesTheGreatestCodePlusOne)
{
    QString proposto, botaoIncluir;
    // These start at the opposite of what is expected, so a script that never ran makes the test
    // fail.
    bool incluir = false, excluir = true, focoNoNome = false;
    QString codigo = situacao([&](TFrCadastroGeral& f) {
        proposto = cod(f)->text();
        botaoIncluir = botao(f, "BuIncluir")->text();
        incluir = botao(f, "BuIncluir")->isEnabled();
        excluir = botao(f, "BuExcluir")->isEnabled();
        focoNoNome = nome(f)->hasFocus();
    });
    // The four seeded situations go up to code 4, and 4 + 1 gives 5.
    EXPECT_EQ(proposto, QStringLiteral("5"));
    EXPECT_EQ(botaoIncluir, QStringLiteral("&Incluir"));
    EXPECT_TRUE(incluir);
    EXPECT_FALSE(excluir);
    EXPECT_TRUE(focoNoNome);
    EXPECT_EQ(codigo, QString());   // closed without saving
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM SitCheque")).toInt(), 4);

    // An empty table has no greatest code to add to; the proposal then starts at 1.
    env.exec(QStringLiteral("DELETE FROM BANCO"));
    banco(QString(), [&](TFrCadastroGeral& f) { proposto = cod(f)->text(); });
    EXPECT_EQ(proposto, QStringLiteral("1"));
}

TEST_F(CadastroGeralTest, AMissingBankCodeOpensANewRowAndSavingReturnsIt)
{
    // Opened first so that the next opening has to switch the delete button off again, and not
    // merely find it off.
    banco(QStringLiteral("237"), [](TFrCadastroGeral&) {});   // an existing row enabled "&Excluir"
    QString titulo, texto, botaoIncluir;
    bool excluir = true;
    QString codigo = banco(QStringLiteral("999"), [&](TFrCadastroGeral& f) {
        titulo = f.windowTitle();
        excluir = botao(f, "BuExcluir")->isEnabled();
        texto = cod(f)->text();
        botaoIncluir = botao(f, "BuIncluir")->text();
        EXPECT_EQ(nome(f)->text(), QString());
        Drive::type(nome(f), QStringLiteral("Banco Novo"));
        Drive::click(botao(f, "BuIncluir"));
        // A successful save closes the form by itself.
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(titulo, QStringLiteral("Cadastro de Bancos"));
    EXPECT_EQ(texto, QStringLiteral("999"));
    EXPECT_EQ(botaoIncluir, QStringLiteral("&Incluir"));
    EXPECT_FALSE(excluir);
    EXPECT_EQ(codigo, QStringLiteral("999"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_BAN FROM BANCO WHERE COD_BAN = '999'")).toString(),
              QStringLiteral("Banco Novo"));
    // Including a row asks for no confirmation, unlike altering one.
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(CadastroGeralTest, ANewRowNeedsItsDescription)
{
    bool aberto = false, focoNoNome = false;
    QString codigo = banco(QStringLiteral("999"), [&](TFrCadastroGeral& f) {
        // Three blanks count as an empty description: the form shows its message, stays open and
        // puts the focus back on the name.
        Drive::type(nome(f), QStringLiteral("   "));
        Drive::click(botao(f, "BuIncluir"));
        aberto = f.isVisible();
        focoNoNome = nome(f)->hasFocus();
    });
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(focoNoNome);
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().text, QStringLiteral("Falta preencher alguns campos!"));
    // The code went in as "999", so the form has to empty CodRetorno itself when nothing is saved;
    // otherwise the opener would take 999 for a saved code.
    EXPECT_EQ(codigo, QString());
    // An invalid value means that the query found no row.
    EXPECT_FALSE(valor(QStringLiteral("SELECT 1 FROM BANCO WHERE COD_BAN = '999'")).isValid());
}

TEST_F(CadastroGeralTest, AlteringAsksFirstAndSavesTheTrimmedDescription)
{
    // Yes: saved trimmed, code returned
    QString mostrado, botaoIncluir;
    env.dialogs.answer(Dlg::Yes);
    // The script types nothing. The stored 'Bradesco   ' is trimmed when shown, and saving it
    // unchanged is enough to write 'Bradesco' to the table.
    QString codigo = banco(QStringLiteral("237"), [&](TFrCadastroGeral& f) {
        mostrado = nome(f)->text();
        botaoIncluir = botao(f, "BuIncluir")->text();
        EXPECT_TRUE(botao(f, "BuExcluir")->isEnabled());
        Drive::click(botao(f, "BuIncluir"));
    });
    EXPECT_EQ(mostrado, QStringLiteral("Bradesco"));
    EXPECT_EQ(botaoIncluir, QStringLiteral("&Alterar"));
    EXPECT_EQ(env.dialogs.last().text, QStringLiteral("Confirma a alteração?"));
    EXPECT_EQ(codigo, QStringLiteral("237"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_BAN FROM BANCO WHERE COD_BAN = '237'")).toString(),
              QStringLiteral("Bradesco"));

    // No: closed, nothing saved, nothing returned
    env.dialogs.answer(Dlg::No);
    bool fechou = false;
    codigo = banco(QStringLiteral("001"), [&](TFrCadastroGeral& f) {
        nome(f)->selectAll();
        Drive::type(nome(f), QStringLiteral("Outro Nome"));
        Drive::click(botao(f, "BuIncluir"));
        fechou = !f.isVisible();
    });
    EXPECT_TRUE(fechou);
    // "001" was handed in, yet a declined change returns empty, not the code that was opened.
    EXPECT_EQ(codigo, QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_BAN FROM BANCO WHERE COD_BAN = '001'")).toString(),
              QStringLiteral("Banco do Brasil"));
}

TEST_F(CadastroGeralTest, LeavingTheCodeFieldLoadsTheTypedCode)
{
    QString nomeMostrado, proposto, botaoIncluir;
    situacao([&](TFrCadastroGeral& f) {
        // The form opens with the focus on the name, so the script has to go back to the code
        // field first.
        Drive::focus(cod(f));   // entering the code field proposes a code again
        proposto = cod(f)->text();
        EXPECT_EQ(nome(f)->text(), QString());
        Drive::type(cod(f), QStringLiteral("2"));   // replaces the selected proposal
        // Return moves on to the name, and leaving the code field is what loads situation 2,
        // "Recebido".
        Drive::key(cod(f), Qt::Key_Return);
        EXPECT_TRUE(nome(f)->hasFocus());
        nomeMostrado = nome(f)->text();
        botaoIncluir = botao(f, "BuIncluir")->text();
    });
    EXPECT_EQ(proposto, QStringLiteral("5"));
    EXPECT_EQ(nomeMostrado, QStringLiteral("Recebido"));
    EXPECT_EQ(botaoIncluir, QStringLiteral("&Alterar"));
}

TEST_F(CadastroGeralTest, F3OpensTheLookupOnTheSameTableAndLoadsTheChosenCode)
{
    QString depois, botaoIncluir;
    bool focoNoNome = false;
    forms.then<TFrCadastroGeral>([&](TFrCadastroGeral& f) {
        Drive::focus(cod(f));
        // This call lasts until the lookup has closed. The second script runs inside it, and the
        // lines after it see the chosen code already loaded.
        Drive::key(cod(f), Qt::Key_F3);
        depois = cod(f)->text();
        botaoIncluir = botao(f, "BuIncluir")->text();
        focoNoNome = nome(f)->hasFocus();
        EXPECT_EQ(nome(f)->text(), QStringLiteral("Devolvido"));
    });
    forms.then([](Form& p) {
        // The lookup is told who opened it by this fixed text, which differs from the form's own
        // name "FrCadastroGeral".
        EXPECT_EQ(p.QuemChamou, QStringLiteral("CadastroGeral"));
        Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("devol"));
        Drive::click(child<QPushButton>(&p, "BuOk"));
    });
    // The fields are set here and not through abre, because both scripts must be queued before the
    // form is shown.
    TFrCadastroGeral& f = Forms::get<TFrCadastroGeral>();
    f.Tabela = QStringLiteral("SitCheque");
    f.Codigo = QStringLiteral("COD_SIT");
    f.Descricao = QStringLiteral("DESC_SIT");
    f.CodRetorno.clear();
    Forms::showModal(f);
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCadastroGeral"), QStringLiteral("FrPesquisa")}));
    EXPECT_EQ(depois, QStringLiteral("3"));
    EXPECT_EQ(botaoIncluir, QStringLiteral("&Alterar"));
    EXPECT_TRUE(focoNoNome);
}

TEST_F(CadastroGeralTest, DeletingAUsedSituationIsRefusedAndDeletesNothing)
{
    // Makes situation 3 a used one; the seeded situations can otherwise be deleted, as the next
    // test does with 4.
    env.exec(QStringLiteral("INSERT INTO Cheque (id, Cheque, cod_sit) VALUES (10, '000123', 3)"));
    situacao([&](TFrCadastroGeral& f) {
        Drive::focus(cod(f));
        // Set after the focus call, since entering the field proposes 5 and would overwrite the 3.
        cod(f)->setText(QStringLiteral("3"));
        Drive::focus(nome(f));   // leaves the code field: the row is loaded
        Drive::click(botao(f, "BuExcluir"));
        EXPECT_TRUE(f.isVisible());
    });
    // A single message shows that the use is found before any question is asked, so no answer is
    // queued.
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().text,
              QStringLiteral("Não é possível excluir esta situação: ela ainda é usada em cheques."));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM SitCheque WHERE COD_SIT = 3")).toInt(), 1);
    // The cheque survives too: the refusal does not clear the way by removing the rows that refer
    // to the situation.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cheque")).toInt(), 1);
}

TEST_F(CadastroGeralTest, DeletingAnUnusedRowAsksAndThenProposesTheNextCode)
{
    // Answers are used in the order queued: No for the first click, Yes for the second, both
    // within one opening.
    env.dialogs.answer(Dlg::No);
    env.dialogs.answer(Dlg::Yes);
    QString depoisDoNao, depoisDoSim;
    bool focoNoCodigo = false;
    situacao([&](TFrCadastroGeral& f) {
        Drive::focus(cod(f));
        cod(f)->setText(QStringLiteral("4"));
        Drive::focus(nome(f));
        Drive::click(botao(f, "BuExcluir"));   // No
        // After No the row stays loaded, so the second click can delete it without entering the
        // code again.
        depoisDoNao = nome(f)->text();
        Drive::click(botao(f, "BuExcluir"));   // Yes
        focoNoCodigo = cod(f)->hasFocus();
        depoisDoSim = cod(f)->text();
    });
    EXPECT_EQ(env.dialogs.countText(QStringLiteral("Confirma a exclusão do registro?")), 2);
    EXPECT_EQ(depoisDoNao, QStringLiteral("Substituído"));
    EXPECT_TRUE(focoNoCodigo);
    EXPECT_EQ(depoisDoSim, QStringLiteral("4"));   // 4 was the greatest: it is free again
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM SitCheque")).toInt(), 3);
}

TEST_F(CadastroGeralTest, ANonNumericCodeForAnIntegerKeyIsRefused)
{
    QString digitado, depois;
    situacao([&](TFrCadastroGeral& f) {
        Drive::focus(cod(f));
        // The proposed 5 is selected at this point, and rejected letters do not replace it, so the
        // field still reads "5".
        Drive::type(cod(f), QStringLiteral("abc"));   // letters cannot be typed
        digitado = cod(f)->text();
        // setText gets past the filter on typed keys, so the check made on leaving the field is
        // the one tested here.
        cod(f)->setText(QStringLiteral("abc"));       // as a code handed in
        Drive::key(cod(f), Qt::Key_Return);
        Drive::settle();
        EXPECT_TRUE(cod(f)->hasFocus());
        depois = cod(f)->text();
        EXPECT_FALSE(botao(f, "BuIncluir")->isEnabled());
    });
    EXPECT_EQ(digitado, QStringLiteral("5"));
    // Stops the test before messages[0] could index an empty list. Only the first message is
    // compared.
    ASSERT_GE(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.messages[0].text, QStringLiteral("O código \"abc\" não é válido: informe somente números."));
    EXPECT_EQ(depois, QStringLiteral("5"));   // back in the code field: a code is proposed
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM SitCheque")).toInt(), 4);
}

TEST_F(CadastroGeralTest, AGreatestCodeThatIsNoNumberStopsTheProposal)
{
    // Compared as text, 'ABC' is greater than '001' and '237', so it becomes the greatest code,
    // and one cannot be added to it.
    env.exec(QStringLiteral("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('ABC', 'Sem número')"));
    QString depois;
    // Opening on an existing code needs no proposal. The one message therefore comes from entering
    // the code field in the script.
    banco(QStringLiteral("001"), [&](TFrCadastroGeral& f) {
        Drive::focus(cod(f));
        depois = cod(f)->text();
        EXPECT_FALSE(botao(f, "BuIncluir")->isEnabled());
    });
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().text, QStringLiteral("'ABC' não é um valor inteiro válido"));
    EXPECT_EQ(depois, QStringLiteral("001"));   // the code field keeps its text
}

TEST_F(CadastroGeralTest, AFailedSaveKeepsTheFormOpenAndReturnsNothing)
{
    // The trigger makes SQLite abort every insert into BANCO, so the failure comes from the
    // database after the form's own checks have passed.
    env.exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON BANCO BEGIN "
                            "SELECT RAISE(ABORT, 'gravação recusada'); END"));
    bool aberto = false;
    QString codigo = banco(QStringLiteral("999"), [&](TFrCadastroGeral& f) {
        Drive::type(nome(f), QStringLiteral("Banco Novo"));
        Drive::click(botao(f, "BuIncluir"));
        aberto = f.isVisible();
    });
    EXPECT_TRUE(aberto);
    // Though "999" was handed in and a save was tried, the opener must not receive a code that has
    // no row.
    EXPECT_EQ(codigo, QString());
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    // Only the trigger's text is looked for, as the message may hold more around it.
    EXPECT_TRUE(env.dialogs.last().text.contains(QStringLiteral("gravação recusada")));
}

TEST_F(CadastroGeralTest, ATableNotOnTheListIsRefused)
{
    bool rodou = false;
    // A code is handed in as well, to show that refusing the table also empties CodRetorno.
    QString codigo = abre(QStringLiteral("Cliente"), QStringLiteral("cod_cli"), QStringLiteral("nome"),
                          QStringLiteral("1"), [&](TFrCadastroGeral&) { rodou = true; });
    EXPECT_FALSE(rodou);   // it closed itself as it was shown
    // The form still counts as shown, although it closed before its script could run.
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrCadastroGeral")});
    EXPECT_EQ(codigo, QString());
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().text, QStringLiteral("A tabela \"Cliente\" não pode ser usada nesta tela."));
}

} // namespace
