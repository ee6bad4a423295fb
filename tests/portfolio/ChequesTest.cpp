// The received cheque's statements against the database file: reading by
// account and by the drawer's bank number, the lists around a client, the
// save of a new cheque with its outcomes (another installation writing between
// load and save), the logged change, the issuer's new client and the limit.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "DuasInstalacoes.h"
#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "portfolio/Cheques.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Consulta::linhas;
using Consulta::texto;
using Consulta::valor;

// Each test starts from two clients and four cheques with a frozen clock. Test cases reach the
// fixture from outside the class through a reference, hence the public members.
class ChequesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // Ana has a limit of 500 and Bruno has none (NULL). The limit cases below depend on that
        // difference.
        env.exec("INSERT INTO Cliente (cod_cli, nome, LIMITE) VALUES (1, 'Ana', 500), (2, 'Bruno', NULL)");
        // The rows sit on purpose at the edges of the queries. Cheques 1 and 2 have bank '001' and
        // cheque 3 has '1' with the same agency and account, so text and numeric comparison give
        // different answers. Cheque 1 was entered one second before today's midnight and cheque 2
        // exactly at it. Cheque 2 is in situation 2, the other three in situation 1.
        env.exec("INSERT INTO Cheque (id, cod_cli, Nome, CPF, CNPJ, Banco, Agencia, Conta, Cheque, Valor, cod_sit, "
                 "Emissao, Vencimento, DT_CADASTRO, Destino) VALUES "
                 "(1, 1, 'Ana', '111', NULL, '001', '10', 'A', '000001', 100, 1, '2024-03-01 00:00:00', "
                 "'2024-04-01 00:00:00', '2024-03-14 23:59:59', ''),"
                 "(2, 1, 'Ana', NULL, NULL, '001', '10', 'A', '000002', 50, 2, '2024-03-01 00:00:00', "
                 "'2024-05-01 00:00:00', '2024-03-15 00:00:00', ''),"
                 "(3, NULL, 'Carla', NULL, '22', '1', '10', 'A', '000003', 70, 1, '2024-03-01 00:00:00', "
                 "'2024-04-10 00:00:00', '2024-03-15 18:00:00', ''),"
                 "(4, 2, 'Bruno', NULL, NULL, '237', '20', 'B', '000004', 10, 1, '2024-03-01 00:00:00', "
                 "'2024-04-10 00:00:00', '2024-03-16 00:00:00', '')");
    }

    // Opened on first use and kept for the rest of the test. It is a second connection to the same
    // database file, so what it writes reaches the code under test through the file, as another
    // station's write would.
    Connection& outra()
    {
        if (!outra_.isOpen())
            abrirOutraInstalacao(outra_, env.path(QStringLiteral("Cheques.her")));
        return outra_;
    }
    void naOutra(const QString& sql)
    {
        Query q(sql, &outra());
        q.exec();
    }
    // Joins one column in row order, so a comparison with "2,1" checks the sorting as well as
    // which rows came.
    static QString ids(const MemTable& t, const char* coluna)
    {
        QStringList r;
        for (int i = 0; i < t.rowCount(); ++i)
            r << t.value(i, QLatin1String(coluna)).toString();
        return r.join(QLatin1Char(','));
    }
    // a new cheque of that account and number, begun as the form begins it
    static void novo(TableRecord& r, const char* banco, const char* numero, const char* valor, QVariant cli)
    {
        // A condition that matches no row gives an empty record set on the table, and append then
        // starts the insert. Nothing is in the database until gravarNovo runs. A null cli leaves
        // the cheque without a client.
        r.open(QStringLiteral("WHERE 0"));
        r.append();
        r.setField(QStringLiteral("cod_cli"), cli);
        r.setField(QStringLiteral("Banco"), QString::fromLatin1(banco));
        r.setField(QStringLiteral("Agencia"), QStringLiteral("10"));
        r.setField(QStringLiteral("Conta"), QStringLiteral("A"));
        r.setField(QStringLiteral("Cheque"), QString::fromLatin1(numero));
        r.setField(QStringLiteral("Valor"), QString::fromLatin1(valor));
        r.setField(QStringLiteral("cod_sit"), 1);
    }

    // Frozen at 10:30 so that the change and log times can be compared as exact text. It is
    // declared before env, so it is already in force when the environment is built and is released
    // after it.
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    Connection outra_{QStringLiteral("outra")};
};

// Two kinds of match side by side: the cheque is looked up by the stored text of its bank, the
// drawer by the bank's numeric value.
TEST_F(ChequesTest, TheChequeIsFoundByItsTextsAndTheDrawerByTheBanksNumber)
{
    TableRecord r(QStringLiteral("Cheque"), QStringLiteral("id"));
    Cheques::abrirPorConta(r, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000003"));
    EXPECT_TRUE(r.isEmpty());   // its bank is stored as "1"
    Cheques::abrirPorConta(r, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000003"));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.field(QStringLiteral("id")).asInteger(), 3);
    // The same record is reopened for each lookup, and the result tells whether a row was found.
    EXPECT_TRUE(Cheques::abrirPorId(r, 2));
    EXPECT_EQ(r.field(QStringLiteral("Cheque")).asString(), QStringLiteral("000002"));
    EXPECT_FALSE(Cheques::abrirPorId(r, 99));

    // the newest cheque of any bank numbered 1
    const auto dono = Cheques::correntistaDaConta(QStringLiteral("001"), QStringLiteral(" 10 "), QStringLiteral("A"));
    // Asked for "001", the lookup takes cheques 1, 2 and 3, because '001' and '1' are both bank 1,
    // and the spaces around the agency are ignored. Cheque 3 is the newest of them, so the drawer
    // is Carla and not Ana, and with no client tied to that cheque the code comes back null.
    ASSERT_TRUE(dono);
    EXPECT_EQ(dono->nome, QStringLiteral("Carla"));
    EXPECT_EQ(dono->cnpj, QStringLiteral("22"));
    EXPECT_TRUE(dono->codCli.isNull());
    // No cheque has a bank numbered 2, so the optional is empty.
    EXPECT_FALSE(Cheques::correntistaDaConta(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("A")));

    const auto conta = Cheques::ultimaConta(1);
    ASSERT_TRUE(conta);
    EXPECT_EQ(conta->banco + QLatin1Char('|') + conta->agencia + QLatin1Char('|') + conta->conta,
              QStringLiteral("001|10|A"));
    EXPECT_FALSE(Cheques::ultimaConta(7));
}

TEST_F(ChequesTest, TheListsAroundAClient)
{
    MemTable lista, conta, t, juro;
    Cheques::listarDoCliente(lista, 1);
    EXPECT_EQ(ids(lista, "id"), QStringLiteral("2,1"));   // newest due date first
    Cheques::listarDaConta(conta, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"));
    // Cheque 3 is absent although its agency and account agree: this list compares the bank as
    // text, unlike the drawer lookup.
    EXPECT_EQ(ids(conta, "id"), QStringLiteral("2,1"));
    Cheques::totaisPorSituacao(t, 1);
    EXPECT_EQ(ids(t, "DESC_SIT") + QLatin1Char('/') + ids(t, "NCheques") + QLatin1Char('/') + ids(t, "Valores"),
              QStringLiteral("Pendente,Recebido/1,1/100,50"));
    // entered today: from midnight to before the next one, also where summer time skips midnight
    Cheques::juroDeHoje(juro, 1);
    // Cheque 2, stamped exactly at midnight, is in; cheque 1, one second earlier, is out. Cheque 3
    // was entered today too but belongs to no client.
    EXPECT_EQ(ids(juro, "Cheque"), QStringLiteral("000002"));
    {
        // In this zone the clocks jumped from 00:00 to 01:00 on the day set below, so local
        // midnight does not exist. A lower bound built from the first valid local time would be
        // 01:00 and would lose a row stamped 00:00:00.
        FusoHorario fuso("America/Sao_Paulo");
        ScopedClock verao(QDate(2018, 11, 4), QTime(9, 0));
        // The roles are swapped from the check above: cheque 1 now lies on the day's first
        // instant, which counts, and cheque 2 on the next midnight, which does not.
        env.exec("UPDATE Cheque SET DT_CADASTRO = '2018-11-04 00:00:00' WHERE id = 1");
        env.exec("UPDATE Cheque SET DT_CADASTRO = '2018-11-05 00:00:00' WHERE id = 2");
        Cheques::juroDeHoje(juro, 1);
        EXPECT_EQ(ids(juro, "Cheque"), QStringLiteral("000001"));
    }
}

// One attempt to save cheque 000009 of agency 10, account A. A null outra means that no one else
// writes in the meantime.
struct CasoNovo {
    const char* nome;
    const char* banco;
    const char* valor;
    int cliente;                                 // 0: none
    bool usarLimite;
    std::function<void(ChequesTest&)> outra;     // what another installation writes between load and save
    Cheques::Gravacao esperado;
};

TEST_F(ChequesTest, ANewChequeIsSavedOnlyWhenNoOneTookItAndTheLimitHolds)
{
    // Ana's balance is 500 less her cheque 1 of 100, so 400; cheque 2 of 50 is in situation 2 and
    // does not reduce it, or the case of exactly 400 would be refused. With 350 more written by
    // the other station only 50 is left, and 100 is too much. Bruno's NULL limit means no limit,
    // and a cheque without a client has none to check.
    const CasoNovo casos[] = {
        {"novo", "001", "100", 1, true, nullptr, Cheques::Gravacao::Gravada},
        {"mesmo cheque por outra estação", "001", "10", 2, true,
         [](ChequesTest& t) {
             // Bank, agency, account and number all equal the typed ones. The client is Bruno, who
             // has no limit, so the refusal can come from the duplicate alone.
             t.naOutra("INSERT INTO Cheque (Banco, Agencia, Conta, Cheque, Valor) VALUES ('001', '10', 'A', '000009', 5)");
         },
         Cheques::Gravacao::JaExiste},
        {"outro banco no texto", "1", "10", 2, true,
         [](ChequesTest& t) {
             // The same row as in the case before, but the typed bank is "1". Duplicates are
             // compared by text, so '001' is another cheque and the save goes through.
             t.naOutra("INSERT INTO Cheque (Banco, Agencia, Conta, Cheque, Valor) VALUES ('001', '10', 'A', '000009', 5)");
         },
         Cheques::Gravacao::Gravada},
        {"saldo gasto por outra estação", "001", "100", 1, true,
         [](ChequesTest& t) { t.naOutra("INSERT INTO Cheque (cod_cli, Cheque, Valor, cod_sit) VALUES (1, 'x', 350, 1)"); },
         Cheques::Gravacao::AcimaDoLimite},
        {"igual ao saldo", "001", "400", 1, true, nullptr, Cheques::Gravacao::Gravada},
        {"limite desligado", "001", "1000", 1, false, nullptr, Cheques::Gravacao::Gravada},
        {"cliente sem limite", "001", "1000", 2, true, nullptr, Cheques::Gravacao::Gravada},
        {"sem cliente", "001", "1000", 0, true, nullptr, Cheques::Gravacao::Gravada},
    };
    for (const CasoNovo& c : casos) {
        // Ids 1 to 4 are the fixture's. Dropping the rest frees number 000009 and brings Ana's
        // balance back to 400 for the next case.
        env.exec("DELETE FROM Cheque WHERE id > 4");
        TableRecord r(QStringLiteral("Cheque"), QStringLiteral("id"));
        novo(r, c.banco, "000009", c.valor, c.cliente ? QVariant(c.cliente) : QVariant());
        // Runs after the new cheque was filled in and before the transaction opens. A check made
        // on data read at load time would miss this row, so gravarNovo has to look again inside
        // the transaction.
        if (c.outra)
            c.outra(*this);
        // Counted after the other installation's insert, so the difference below is this save
        // alone.
        const int antes = valor("SELECT count(*) FROM Cheque").toInt();
        WriteTransaction t;
        const Cheques::Gravacao g = Cheques::gravarNovo(t, r, c.usarLimite);
        // gravarNovo reports an outcome and leaves the end of the transaction to its caller, which
        // commits on Gravada and rolls back on the two refusals.
        if (g == Cheques::Gravacao::Gravada)
            t.commit();
        else
            t.rollback();
        EXPECT_EQ(g, c.esperado) << c.nome;
        EXPECT_EQ(valor("SELECT count(*) FROM Cheque").toInt(), antes + (g == Cheques::Gravacao::Gravada ? 1 : 0))
            << c.nome;
        EXPECT_EQ(r.state(), g == Cheques::Gravacao::Gravada ? TableRecord::State::Browse : TableRecord::State::Insert)
            << c.nome;   // a refused cheque stays as typed
    }
}

TEST_F(ChequesTest, AChangeOfSituationOrDestinationIsLoggedWithItsAccountRow)
{
    struct Caso {
        const char* nome;
        int sit;
        const char* destino;
        // The expected row in the order of the SELECT below: destination, deposit date, old
        // situation, new situation, time of the change, cheque, COD_ORI and user, with "-" for
        // null.
        const char* log;   // "" when no row
    };
    // A new value alone logs nothing. A new situation gives 1 to 2 with no destination; a new
    // destination gives 1 to 1, and " Banco " is logged without its spaces. The deposit date is
    // today's midnight, the time of the change 10:30.
    const Caso casos[] = {
        {"só o valor", 1, "", ""},
        {"situação", 2, "", "-|2024-03-15 00:00:00|1|2|2024-03-15 10:30:00|1|-|1"},
        {"destino", 1, " Banco ", "Banco|2024-03-15 00:00:00|1|1|2024-03-15 10:30:00|1|-|1"},
    };
    for (const Caso& c : casos) {
        env.exec("DELETE FROM LogCheque");
        env.exec("DELETE FROM MOVCONTA");
        // Puts the row back to what antes describes, since the case before may have changed its
        // situation or destination.
        env.exec("UPDATE Cheque SET cod_sit = 1, Destino = '' WHERE id = 1");
        TableRecord r(QStringLiteral("Cheque"), QStringLiteral("id"));
        ASSERT_TRUE(Cheques::abrirPorId(r, 1));
        // The state at load, against which gravarAlteracao decides whether to log. The null
        // QString here and the '' stored in the row count as the same destination, or the first
        // case would log a change.
        const Cheques::Carregado antes{1, 1, QString()};
        r.edit();
        r.setField(QStringLiteral("Valor"), QStringLiteral("120"));
        r.setField(QStringLiteral("cod_sit"), c.sit);
        r.setField(QStringLiteral("Destino"), QString::fromUtf8(c.destino));
        WriteTransaction t;
        Cheques::gravarAlteracao(t, r, antes, QStringLiteral("1"));
        t.commit();
        // The value and the change time are written in all three cases, logged or not.
        EXPECT_EQ(texto("SELECT Valor || '|' || DT_ALTERACAO FROM Cheque WHERE id = 1"),
                  QStringLiteral("120|2024-03-15 10:30:00"))
            << c.nome;
        const QStringList log = linhas("SELECT NULLIF(Destino, ''), DataDeposito, COD_SIT_ORIGEM, COD_SIT_DESTINO, "
                                       "DataHora, ID_CHEQUE, COD_ORI, COD_USU FROM LogCheque");
        EXPECT_EQ(log.join(QLatin1Char('/')), QString::fromUtf8(c.log)) << c.nome;
        // Log rows and account rows go in pairs: none of either, or one of each.
        EXPECT_EQ(valor("SELECT count(*) FROM MOVCONTA").toInt(), log.size()) << c.nome;
        if (!log.isEmpty()) {
            // The pair must share its COD_OPERACAO. With no log row the join would count 0, so it
            // is tested only when there is one.
            EXPECT_EQ(texto("SELECT count(*) FROM LogCheque l JOIN MOVCONTA m ON m.COD_OPERACAO = l.COD_OPERACAO"),
                      QStringLiteral("1"))
                << c.nome;
        }
    }
}

TEST_F(ChequesTest, TheIssuersNewClientAndTheLimit)
{
    // two cheques of the account: no single one without a client
    EXPECT_FALSE(Cheques::unicoSemCliente(QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A")));
    // The space before the 1 is ignored, but the bank is still matched as text: a numeric match
    // would also take cheques 1 and 2 and leave no single one.
    const std::optional<int> id = Cheques::unicoSemCliente(QStringLiteral(" 1"), QStringLiteral("10"), QStringLiteral("A"));
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, 3);
    // One call does both steps, creating the client and tying the cheque to it, and returns the
    // new client's code.
    const qint64 cod = Cheques::cadastrarCliente(QStringLiteral("Carla"), *id);
    EXPECT_EQ(linhas(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = %1").arg(cod)), QStringList{"Carla"});
    EXPECT_EQ(valor("SELECT cod_cli FROM Cheque WHERE id = 3").toLongLong(), cod);
    // The same search as before now fails, because cheque 3 has a client.
    EXPECT_FALSE(Cheques::unicoSemCliente(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("A")));

    // The last argument is the limit that was on screen. Bruno's is NULL in the table and an empty
    // Currency here, and the two are taken as equal. "1.500,25" is read with the point for
    // thousands and the comma for decimals, so 1500.25 is stored.
    EXPECT_TRUE(Cheques::salvarLimite(2, Currency::parse(QStringLiteral("1.500,25")), Currency()));
    EXPECT_EQ(texto("SELECT LIMITE FROM Cliente WHERE cod_cli = 2"), QStringLiteral("1500.25"));
    // No client 99 exists, so no row is updated and the result is false.
    EXPECT_FALSE(Cheques::salvarLimite(99, Currency(1), Currency()));
}

// salvarLimite writes the new limit on condition that the stored one still equals the one shown,
// so a change made elsewhere is not silently overwritten.
TEST_F(ChequesTest, TheLimitIsWrittenOnlyOverTheOneShown)
{
    // another installation changed Ana's limit after 500 was shown here
    naOutra(QStringLiteral("UPDATE Cliente SET LIMITE = 800 WHERE cod_cli = 1"));
    // 500 was shown but 800 is stored: refused, and the 800 stays. The second call passes 800 as
    // the limit shown and goes through.
    EXPECT_FALSE(Cheques::salvarLimite(1, Currency(1000), Currency(500)));
    EXPECT_EQ(valor("SELECT LIMITE FROM Cliente WHERE cod_cli = 1").toDouble(), 800.0);
    EXPECT_TRUE(Cheques::salvarLimite(1, Currency(1000), Currency(800)));
    EXPECT_EQ(valor("SELECT LIMITE FROM Cliente WHERE cod_cli = 1").toDouble(), 1000.0);
}

} // namespace
