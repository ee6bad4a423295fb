// The register of cash registers and bank accounts, read back from the file.
// The cycle's common cases run in tests/core/CicloCadastroTest.cpp.

#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "cashbook/UnCadCaixa.h"
#include "BancoAtualizado.h"
#include "core/RegistroEmUso.h"
#include "core/UnPesquisa.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Runs the register form against a real database: a test opens the form, loads a code, types into
// the edits, clicks a button and then reads MOV_CAIXA back with SQL. The database is read because
// the edits keep showing what was typed even when nothing was saved. Google Test builds a new
// fixture for each test, so deletions and saved rows do not reach the next one. Replies to boxes
// and handlers for further forms have to be queued before the click that needs them.
class CadCaixaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
    }
    TFrCadCaixa& abre()
    {
        auto& f = Forms::get<TFrCadCaixa>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // Focus enters EdCod first so that going on to EdDescricao is a real exit from the code field,
    // as when a user commits a code; setText alone moves no focus.
    static void carrega(Form& f, const QString& codigo)
    {
        Drive::focus(ed(f, "EdCod"));
        ed(f, "EdCod")->setText(codigo);
        Drive::focus(ed(f, "EdDescricao"));
    }
    // The old text is selected so that typing replaces it. An empty texto types nothing and so
    // leaves the old content in place.
    static void digita(QLineEdit* e, const QString& texto)
    {
        Drive::focus(e);
        e->selectAll();
        Drive::type(e, texto);
    }

    // Declared before forms, so it is built first and destroyed last.
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(CadCaixaTest, TheNextCodeFollowsTheSeededRegistersAndIsOneOnAnEmptyTable)
{
    TFrCadCaixa& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastra Caixa/Conta"));
    // The seeded rows have codes 1 and 2, so the next one is 3.
    EXPECT_EQ(ed(f, "EdCod")->text(), QStringLiteral("3"));
    EXPECT_TRUE(ed(f, "EdCod")->hasFocus());
    EXPECT_FALSE(bu(f, "BuOK")->isEnabled());
    EXPECT_FALSE(bu(f, "BuExcluir")->isEnabled());
    f.close();
    env.exec(QStringLiteral("DELETE FROM MOV_CAIXA"));
    // The returned reference is not needed: Forms::get hands back the same form, so f shows the
    // reopened state.
    abre();
    EXPECT_EQ(ed(f, "EdCod")->text(), QStringLiteral("1"));
}

TEST_F(CadCaixaTest, ANewRegisterIsSavedAsTypedWithoutAConfirmationAndTheFormCloses)
{
    TFrCadCaixa& f = abre();
    carrega(f, QStringLiteral("3"));
    // Typed in the Brazilian format, with a dot for thousands and a comma for decimals; the column
    // holds the number 1234.5.
    digita(ed(f, "EdSaldoInicial"), QStringLiteral("1.234,50"));
    digita(ed(f, "EdDescricao"), QStringLiteral("Banco do Brasil"));
    digita(ed(f, "EdObs"), QStringLiteral("conta da loja"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Consulta::linhas(QStringLiteral(
                  "SELECT COD_CAIXA, DESC_CAIXA, SALDO_INICIAL_CAIXA, OBS_CAIXA FROM MOV_CAIXA WHERE COD_CAIXA = 3")),
              QStringList{QStringLiteral("3|Banco do Brasil|1234.5|conta da loja")});
}

TEST_F(CadCaixaTest, AnExistingRegisterIsChangedOnlyAfterYesAndNoLeavesTheFormOpen)
{
    TFrCadCaixa& f = abre();
    carrega(f, QStringLiteral("2"));
    EXPECT_EQ(ed(f, "EdDescricao")->text(), QStringLiteral("Conta Corrente Banco"));
    EXPECT_EQ(bu(f, "BuOK")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled());
    digita(ed(f, "EdDescricao"), QStringLiteral("Banco Itaú"));
    env.dialogs.answer(Dlg::No);
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    EXPECT_TRUE(f.isVisible());
    // After No the edit still shows the new name, so only the table can tell that nothing was
    // written.
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DESC_CAIXA FROM MOV_CAIXA WHERE COD_CAIXA = 2")),
              QStringLiteral("Conta Corrente Banco"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuOK"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DESC_CAIXA FROM MOV_CAIXA WHERE COD_CAIXA = 2")),
              QStringLiteral("Banco Itaú"));
}

TEST_F(CadCaixaTest, AnEmptiedDescriptionIsRefusedWithABoxAndNothingIsWritten)
{
    TFrCadCaixa& f = abre();
    carrega(f, QStringLiteral("1"));
    Drive::focus(ed(f, "EdDescricao"));
    ed(f, "EdDescricao")->selectAll();
    // Backspace on the selection empties the field, which digita cannot do.
    Drive::key(ed(f, "EdDescricao"), Qt::Key_Backspace);
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuOK"));
    // The confirmation comes before the check for empty fields, so a Yes is needed to reach the
    // second box.
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{QStringLiteral("Confirma a alteração?"), QStringLiteral("Falta preencher alguns campos!")}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(ed(f, "EdDescricao")->hasFocus());
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DESC_CAIXA FROM MOV_CAIXA WHERE COD_CAIXA = 1")),
              QStringLiteral("Caixa"));
}

TEST_F(CadCaixaTest, ARegisterWithMovementsIsNotDeletedAndOneWithoutIsAfterTheConfirmation)
{
    // This movement points at register 1 and is what blocks its deletion; register 2 has none.
    env.exec(QStringLiteral("INSERT INTO MOVCONTAS (COD_TMOV, COD_CAIXA, COD_USU, HISTORICO, VLRENTRADA, DTACONTA) "
                            "VALUES (1, 1, 1, 'venda', 10, '2024-03-05 00:00:00')"));
    TFrCadCaixa& f = abre();
    carrega(f, QStringLiteral("1"));
    Drive::click(bu(f, "BuExcluir"));
    EXPECT_EQ(env.dialogs.texts(),
              QStringList{RegistroEmUso::MsgEmUso(QStringLiteral("MOV_CAIXA"), {QStringLiteral("movimentos do caixa")})});
    // The literal text is compared too, because the check above takes its expected value from
    // MsgEmUso itself and would follow a change of wording.
    EXPECT_EQ(env.dialogs.texts().value(0),
              QStringLiteral("Não é possível excluir este caixa/conta: ele ainda é usado em movimentos do caixa."));
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM MOV_CAIXA WHERE COD_CAIXA = 1")).toInt(), 1);

    // The texts pile up from click to click, so the refusal is removed before the next comparison.
    env.dialogs.messages.clear();
    carrega(f, QStringLiteral("2"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuExcluir"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM MOV_CAIXA WHERE COD_CAIXA = 2")).toInt(), 0);
}

TEST_F(CadCaixaTest, TheLookupLoadsTheChosenRegisterAsTypingItsCode)
{
    TFrCadCaixa& f = abre();
    QString tabela;
    forms.then([&](Form& p) {
        tabela = static_cast<TFrPesquisa&>(p).Tabela;
        // Of the two seeded names, "Caixa" and "Conta Corrente Banco", only the second contains
        // this text, so the choice must be code 2.
        Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("Conta"));
        Drive::click(child<QPushButton>(&p, "BuOk"));
    });
    Drive::click(child<QToolButton>(&f, "BuLocalizar"));
    Drive::settle();
    EXPECT_EQ(tabela, QStringLiteral("MOV_CAIXA"));
    EXPECT_EQ(ed(f, "EdCod")->text(), QStringLiteral("2"));
    EXPECT_EQ(ed(f, "EdDescricao")->text(), QStringLiteral("Conta Corrente Banco"));
    EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled());
    EXPECT_TRUE(ed(f, "EdDescricao")->hasFocus());
}

TEST_F(CadCaixaTest, CancelAndCloseDiscardThePendingRow)
{
    TFrCadCaixa& f = abre();
    carrega(f, QStringLiteral("7"));
    digita(ed(f, "EdDescricao"), QStringLiteral("Novo"));
    Drive::click(bu(f, "BuCancelar"));
    EXPECT_FALSE(f.isVisible());
    // Code 7 was free, so a saved row would raise the count from the two seeded rows to 3.
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM MOV_CAIXA")).toInt(), 2);
}

} // namespace
