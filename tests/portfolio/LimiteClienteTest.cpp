/*
 * Checks a client's credit limit, the part of it in use and the notice about returned cheques
 * against a database filled by each test. SetUp prepares the database and the data module first,
 * because the functions under test are given no connection. The tests then insert cheques in
 * chosen situations and compare the amounts computed from them. Message boxes are recorded in
 * env.dialogs, where the last test reads them back.
 */
#include "Consultas.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "portfolio/LimiteCliente.h"

#include <gtest/gtest.h>

namespace {

using namespace LimiteCliente;

// The three clients cover the kinds of limit: 1000 for client 1, null for client 2 and zero for
// client 3.
class LimiteClienteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome, LIMITE) VALUES (1, 'Ana', 1000), (2, 'Bia', NULL),"
                                " (3, 'Caio', 0)"));
    }
    // Inserts a cheque that varies only in what the rules look at. A cli of 0 stores a null
    // client, for a cheque known only by its CPF or CNPJ. valor goes into the SQL unquoted, so it
    // needs a decimal point, not a comma.
    void cheque(int cli, const char* valor, int sit, const char* cpf = "", const char* cnpj = "")
    {
        env.exec(QStringLiteral("INSERT INTO Cheque (cod_cli, Banco, Agencia, Conta, Cheque, Valor, cod_sit, CPF, CNPJ)"
                                " VALUES (%1, '001', '1', '2', '000001', %2, %3, '%4', '%5')")
                     .arg(cli == 0 ? QStringLiteral("NULL") : QString::number(cli))
                     .arg(QString::fromLatin1(valor))
                     .arg(sit)
                     .arg(QString::fromLatin1(cpf), QString::fromLatin1(cnpj)));
    }
    TestEnv env;
};

// The used part is 400 + 300 + 0.01 = 700.01; the 5000 and the 70 stay out because of their
// situations.
TEST_F(LimiteClienteTest, TheLimitAndTheUsedPartOnlyCountSituationsThatCount)
{
    cheque(1, "400", 1);      // Pendente counts
    cheque(1, "300", 1);
    cheque(1, "5000", 2);     // Recebido does not
    cheque(1, "70", 3);       // Devolvido does not
    cheque(2, "10", 1);
    // A situation added by the user counts through its IN_LIMITE flag, so the rule cannot rest on
    // a fixed list of codes.
    env.exec(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT, IN_LIMITE) VALUES (9, 'Custódia', 1)"));
    cheque(1, "0.01", 9);
    EXPECT_EQ(getLimiteCliente(QStringLiteral("1")), Currency(1000));
    EXPECT_EQ(getLimiteUsado(QStringLiteral("1")), Currency::parse(QStringLiteral("700,01")));
    EXPECT_EQ(getLimiteCliente(QStringLiteral("2")), Currency());   // null limit
    EXPECT_EQ(getLimiteCliente(QStringLiteral("99")), Currency());  // no such client
    EXPECT_EQ(getLimiteUsado(QStringLiteral("99")), Currency());
    EXPECT_EQ(getLimiteUsado(QStringLiteral("3")), Currency());
}

// The balance is the limit minus the used part and may go negative: 1000 - 1200 = -200. temLimite
// turns false once a real limit is used up, at exactly 0 too, while a null or zero limit never
// blocks.
TEST_F(LimiteClienteTest, TheRefreshTable)
{
    struct Caso {
        const char* nome;
        bool usar;
        const char* cli;
        const char* usado;   // of client 1, in situation 1
        bool mostrar;
        const char* saldo;
        bool temLimite;
    };
    const Caso casos[] = {
        {"esgotado", true, "1", "1000", true, "0", false},
        {"acima", true, "1", "1200", true, "-200", false},
        {"resta", true, "1", "700", true, "300", true},
        {"sem limite", true, "3", "0", true, "0", true},
        {"limite nulo", true, "2", "0", true, "0", true},
        {"desligado", false, "1", "1000", false, "0", true},
        {"sem cliente", true, "", "1000", false, "0", true},
    };
    for (const Caso& c : casos) {
        // Leaves each case with just the one cheque inserted next, so amounts do not add up across
        // cases.
        env.exec(QStringLiteral("DELETE FROM Cheque"));
        cheque(1, c.usado, 1);
        const Limites l = calcular(c.usar, QString::fromLatin1(c.cli));
        EXPECT_EQ(l.mostrar, c.mostrar) << c.nome;
        EXPECT_EQ(l.saldo, Currency::parse(QString::fromLatin1(c.saldo))) << c.nome;
        EXPECT_EQ(l.temLimite, c.temLimite) << c.nome;
    }
}

// The first key that is filled decides: client, then CPF, then CNPJ. Client 1 has 100 + 50 = 150,
// whereas the shared CPF gives 100 + 20 = 120 across two clients.
TEST_F(LimiteClienteTest, ReturnedChequesByClientElseCpfElseCnpj)
{
    cheque(1, "100", 3, "111.444.777-35");
    cheque(1, "50", 3);
    cheque(1, "999", 1);                            // not returned
    cheque(2, "20", 3, "111.444.777-35");           // same account holder, other client
    cheque(0, "7", 3, "", "11.222.333/0001-81");
    struct Caso {
        const char* cli;
        const char* cpf;
        const char* cnpj;
        int n;
        const char* texto;   // nullptr: no box
    };
    // One cheque takes the singular wording and drops "total". An empty mask counts as no CPF, so
    // the search goes on to the CNPJ.
    const Caso casos[] = {
        {"1", "", "", 2, "Essa pessoa tem \r\n2 cheques devolvidos\r\nno valor total de R$ 150,00"},
        {"", "111.444.777-35", "", 2, "Essa pessoa tem \r\n2 cheques devolvidos\r\nno valor total de R$ 120,00"},
        {"", "   .   .   -  ", "11.222.333/0001-81", 1, "Essa pessoa tem \r\n1 cheque devolvido\r\nno valor de R$ 7,00"},
        {"", "   .   .   -  ", "  .   .   /    -  ", 0, nullptr},
        {"", "", "", 0, nullptr},
        {"3", "111.444.777-35", "", 0, nullptr},   // the client decides, the CPF is not looked at
    };
    for (const Caso& c : casos) {
        // The recorded boxes stay in env between cases, and the size check below expects exactly
        // one.
        env.dialogs.messages.clear();
        const QString cli = QString::fromLatin1(c.cli), cpf = QString::fromLatin1(c.cpf),
                      cnpj = QString::fromLatin1(c.cnpj);
        EXPECT_EQ(contarDevolvidos(cli, cpf, cnpj).quantidade, c.n) << c.cli << c.cpf;
        ListarChequesDevolvidos(cli, cpf, cnpj);
        if (!c.texto) {
            EXPECT_TRUE(env.dialogs.messages.empty()) << c.cli << c.cpf;
            continue;
        }
        // Stops the test here if no box was recorded, since last() needs one.
        ASSERT_EQ(env.dialogs.messages.size(), 1u) << c.cli << c.cpf;
        const MessageRequest& m = env.dialogs.last();
        EXPECT_EQ(m.text, QString::fromUtf8(c.texto));
        EXPECT_EQ(m.caption, QStringLiteral("Cheques DEVOLVIDOS"));
        EXPECT_EQ(m.icon, Dlg::Warning);
        EXPECT_EQ(m.buttons, int(Dlg::Ok));
        EXPECT_TRUE(m.topmost);
    }
}

} // namespace
