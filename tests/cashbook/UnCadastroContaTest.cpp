// The bank accounts of the issued cheques, read back from the file. The
// cycle's common cases run in tests/core/CicloCadastroTest.cpp.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "cashbook/UnCadastroConta.h"
#include "core/RegistroEmUso.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Checks the bank account form over the CONTA table: what it proposes on opening, how it loads and
// saves a record, and when it refuses to delete one. Every test starts with account 7 in the
// table; carrega brings a record into the form by its code, and the result is read back with SQL.
class CadContaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // The spaces around the holder's name are there for the trimming test. Code 7 also fixes
        // the code proposed for a new account, which is 8.
        env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON, NOMEBAN_CON, AGENCIA_CON, CONTA_CON) "
                                "VALUES (7, '  Loja Central  ', 'Banco do Brasil', '0123', '45678-9')"));
    }
    TFrCadConta& abre()
    {
        auto& f = Forms::get<TFrCadConta>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // Setting the text alone does not load the record; moving the focus from the code to the name
    // does. The order of the three steps therefore matters.
    static void carrega(Form& f, const QString& codigo)
    {
        Drive::focus(ed(f, "EdCod"));
        ed(f, "EdCod")->setText(codigo);
        Drive::focus(ed(f, "EdNome"));
    }

    TestEnv env;
    ScriptedForms forms;
};

TEST_F(CadContaTest, TheFormIsTheGeneralRegisterOverTheAccounts)
{
    TFrCadConta& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro Geral"));
    EXPECT_EQ(f.Tabela, QStringLiteral("CONTA"));
    EXPECT_EQ(f.Codigo, QStringLiteral("COD_CON"));
    EXPECT_EQ(f.Descricao, QStringLiteral("NOMEC_CON"));
    EXPECT_EQ(ed(f, "EdCod")->text(), QStringLiteral("8"));
    EXPECT_TRUE(ed(f, "EdCod")->hasFocus());
}

TEST_F(CadContaTest, TheHolderIsTrimmedOnLoadAndSavedSoWithTheOtherFields)
{
    TFrCadConta& f = abre();
    carrega(f, QStringLiteral("7"));
    EXPECT_EQ(ed(f, "EdNome")->text(), QStringLiteral("Loja Central"));
    EXPECT_EQ(ed(f, "EdBanco")->text(), QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(ed(f, "EdAgencia")->text(), QStringLiteral("0123"));
    EXPECT_EQ(ed(f, "EdConta")->text(), QStringLiteral("45678-9"));
    // Saving a loaded account asks for confirmation, so the answer has to be ready before the
    // click.
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuIncluir"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.CodRetorno, QStringLiteral("7"));
    // The name was not edited, yet the stored value loses its outer spaces, because what is saved
    // is the trimmed text of the edit.
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT NOMEC_CON FROM CONTA WHERE COD_CON = 7")),
              QStringLiteral("Loja Central"));
}

TEST_F(CadContaTest, AnAccountWithIssuedChequesIsNotDeleted)
{
    // One cheque is enough to hold account 7 back. Account 8, added next, has none and shows that
    // the refusal depends on the cheques.
    env.exec(QStringLiteral("INSERT INTO ChequeEmi (COD_CON, Cheque, Valor) VALUES (7, 101, 10)"));
    env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON) VALUES (8, 'Sem cheques')"));
    TFrCadConta& f = abre();
    carrega(f, QStringLiteral("7"));
    Drive::click(bu(f, "BuExcluir"));
    // The refusal is the sole message, so no confirmation is asked first.
    EXPECT_EQ(env.dialogs.texts(),
              QStringList{QStringLiteral("Não é possível excluir esta conta: ela ainda é usada em cheques emitidos.")});
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM CONTA WHERE COD_CON = 7")).toInt(), 1);

    env.dialogs.messages.clear();
    carrega(f, QStringLiteral("8"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuExcluir"));
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM CONTA WHERE COD_CON = 8")).toInt(), 0);
}

} // namespace
