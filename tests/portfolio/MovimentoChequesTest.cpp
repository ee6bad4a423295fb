/*
 * Runs the move of cheques to a new situation, and its cancel, against a real database file, and
 * reads the cheque and log tables back as text. A move takes a list of cheques with the situation
 * each had when listed, updates the cheques and writes one log row per cheque; a cancel takes one
 * such log row back. Both compare the listed situation with the stored one and throw a DbError
 * when they differ, leaving the tables as they were. The cases build on the fixture's rows:
 * cheques 1 to 3 in situation 1, cheque 4 in situation 2, and one log row with operation number 7.
 */
#include "BancoAtualizado.h"
#include "Consultas.h"
#include "FusoHorario.h"
#include "DuasInstalacoes.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "portfolio/MovimentoCheques.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Consulta::linhas;
using Consulta::texto;
using MovimentoCheques::ChequeListado;
using MovimentoCheques::Movimento;

class MovimentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // three pending cheques and one received; an earlier operation numbered 7
        env.exec("INSERT INTO Cheque (id, Cheque, Valor, cod_sit, Destino, DT_ALTERACAO) VALUES "
                 "(1, '000001', 100, 1, NULL, '2020-01-01 00:00:00'), (2, '000002', 200, 1, NULL, '2020-01-01 00:00:00'), "
                 "(3, '000003', 300, 1, NULL, '2020-01-01 00:00:00'), (4, '000004', 400, 2, 'Caixa', '2020-01-01 00:00:00')");
        // This becomes log row 1, since the table is empty until then. Its operation number 7
        // makes 8 the next one, and the queries with ID_LOG > 1 leave it out.
        env.exec("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_OPERACAO) VALUES (4, 1, 2, 7)");
    }

    // Builds a move to situation 2 from pairs of cheque id and listed situation. The target has
    // blanks at both ends, and the tests expect it stored without them. No origin is set, so
    // COD_ORI is null in the log unless a test gives one.
    static Movimento deposito(std::vector<ChequeListado> cheques)
    {
        Movimento m;
        m.cheques = std::move(cheques);
        m.codSitDestino = 2;
        m.destino = QStringLiteral("  Banco do Brasil  ");
        m.codUsu = QStringLiteral("1");
        return m;
    }

    // the log rows of the move, after the earlier one
    static QStringList logDoMovimento()
    {
        return linhas("SELECT ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, Destino, DataDeposito, DataHora, COD_ORI, "
                      "COD_USU, COD_OPERACAO FROM LogCheque WHERE ID_LOG > 1 ORDER BY ID_LOG");
    }

    TestEnv env;
};

TEST_F(MovimentoTest, EveryChequeMovesWithOneLogRowUnderOneNewOperationNumber)
{
    ScopedClock relogio(QDate(2024, 3, 15), QTime(14, 30, 5));
    // The ids are out of order on purpose of the log check: cheques are read back by id, but the
    // log must show 3, 1, 2.
    const int op = MovimentoCheques::mover(deposito({{3, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(op, 8);
    // Null reads as "-". Cheque 4 is not in the list, so its target, its empty deposit date and
    // its change time must all survive the move.
    EXPECT_EQ(linhas("SELECT id, cod_sit, Destino, DataDeposito, DT_ALTERACAO FROM Cheque ORDER BY id"),
              (QStringList{"1|2|Banco do Brasil|2024-03-15 00:00:00|2024-03-15 14:30:05",
                           "2|2|Banco do Brasil|2024-03-15 00:00:00|2024-03-15 14:30:05",
                           "3|2|Banco do Brasil|2024-03-15 00:00:00|2024-03-15 14:30:05",
                           "4|2|Caixa|-|2020-01-01 00:00:00"}));
    // in the list's order, the origin null when no origin was chosen
    EXPECT_EQ(logDoMovimento(),
              (QStringList{"3|1|2|Banco do Brasil|2024-03-15 00:00:00|2024-03-15 14:30:05|-|1|8",
                           "1|1|2|Banco do Brasil|2024-03-15 00:00:00|2024-03-15 14:30:05|-|1|8",
                           "2|1|2|Banco do Brasil|2024-03-15 00:00:00|2024-03-15 14:30:05|-|1|8"}));
}

TEST_F(MovimentoTest, EachLogRowKeepsTheListedSituationAndTheChosenOrigin)
{
    ScopedClock relogio(QDate(2024, 3, 15));
    // The two cheques come from different situations, 1 and 2, and both go to 3. The origin in the
    // log therefore has to come from each list entry, not from one value for the whole move.
    Movimento m = deposito({{1, 1}, {4, 2}});
    m.codSitDestino = 3;
    m.codOri = 1;
    // An empty user code must reach the log as null, which reads back as "-", not as an empty
    // string.
    m.codUsu.clear();
    MovimentoCheques::mover(m);
    EXPECT_EQ(linhas("SELECT ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_ORI, COD_USU FROM LogCheque "
                     "WHERE ID_LOG > 1 ORDER BY ID_LOG"),
              (QStringList{"1|1|3|1|-", "4|2|3|1|-"}));
}

// a cheque that another installation changed after the listing
TEST_F(MovimentoTest, AChequeChangedSinceTheListingRollsTheWholeMoveBack)
{
    struct Caso {
        const char* nome;
        const char* sql;
    };
    const Caso casos[] = {
        {"moved", "UPDATE Cheque SET cod_sit = 3 WHERE id = 2"},
        {"deleted", "DELETE FROM Cheque WHERE id = 2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts cheques 1 to 3 back in situation 1 before each case. The insert does nothing while
        // cheque 2 exists; it matters for a case that runs after one that deleted it.
        env.exec("UPDATE Cheque SET cod_sit = 1 WHERE id IN (1, 2, 3)");
        env.exec("INSERT OR IGNORE INTO Cheque (id, Cheque, Valor, cod_sit) VALUES (2, '000002', 200, 1)");
        const QStringList antes = linhas("SELECT * FROM Cheque ORDER BY id");
        {
            // the second installation, on its own connection to the file
            Connection outra(QStringLiteral("outra-instalacao"));
            outra.setDatabaseFile(env.path("Cheques.her"));
            outra.setPassword(QString::fromLatin1(TestEnv::Senha));
            outra.open();
            Query(QString::fromLatin1(c.sql), &outra).exec();
        }
        const QStringList mudado = linhas("SELECT * FROM Cheque ORDER BY id");
        // Without a real change the move would rightly succeed, so a statement that touched no row
        // has to stop the test here.
        ASSERT_NE(mudado, antes);
        try {
            // The stale cheque stands between two good ones. Cheque 1 may already be updated when
            // cheque 2 is refused, so comparing the whole table afterwards shows that this work
            // was undone too.
            MovimentoCheques::mover(deposito({{1, 1}, {2, 1}, {3, 1}}));
            ADD_FAILURE() << "the move went on";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("A lista está desatualizada: liste novamente."));
        }
        EXPECT_EQ(linhas("SELECT * FROM Cheque ORDER BY id"), mudado);
        EXPECT_EQ(logDoMovimento(), QStringList());
        // A transaction left open on the shared connection would get in the way of the next case
        // and of the move after the loop.
        EXPECT_FALSE(env.dm().ADOConnection1.inTransaction());
    }
    // the number was not used up
    EXPECT_EQ(MovimentoCheques::mover(deposito({{1, 1}})), 8);
}

TEST_F(MovimentoTest, InsideTheCallersTransactionTheLogRowsMayHaveNoOperationNumber)
{
    ScopedClock relogio(QDate(2024, 3, 15));
    {
        // Leaving the block without a commit destroys the transaction, which rolls it back. The
        // move that receives a transaction neither commits nor opens its own; that stays with the
        // caller.
        WriteTransaction t;
        MovimentoCheques::mover(t, deposito({{1, 1}}), std::nullopt);
        // rolled back with the caller's transaction
    }
    EXPECT_EQ(texto("SELECT cod_sit FROM Cheque WHERE id = 1"), "1");
    EXPECT_EQ(logDoMovimento(), QStringList());
    {
        WriteTransaction t;
        // With std::nullopt the log row is still written, but COD_OPERACAO stays null, as the
        // count below requires.
        MovimentoCheques::mover(t, deposito({{1, 1}}), std::nullopt);
        t.commit();
    }
    EXPECT_EQ(texto("SELECT count(*) FROM LogCheque WHERE ID_LOG > 1 AND COD_OPERACAO IS NULL"), "1");
}

TEST_F(MovimentoTest, TheDepositDateIsTheDayWhereSummerTimeSkipsMidnight)
{
    FusoHorario fuso("America/Sao_Paulo");
    ScopedClock relogio(QDate(2018, 11, 4), QTime(0, 30));
    MovimentoCheques::mover(deposito({{1, 1}}));
    // In this zone the day starts at 01:00. A deposit date worked out as a local time could end up
    // as 01:00 or on the day before; the stored text must keep the day with 00:00:00.
    EXPECT_EQ(texto("SELECT DataDeposito FROM Cheque WHERE id = 1"), "2018-11-04 00:00:00");
    EXPECT_EQ(texto("SELECT DataDeposito FROM LogCheque WHERE ID_CHEQUE = 1"), "2018-11-04 00:00:00");
    // 00:30 does not exist that day: the wall clock reads 01:30
    EXPECT_EQ(texto("SELECT DataHora FROM LogCheque WHERE ID_CHEQUE = 1"), "2018-11-04 01:30:00");
}

// Two installations on one file deposit their own cheques at the same time.
TEST_F(MovimentoTest, TwoInstallationsDepositingAtOnceGetDifferentOperationNumbers)
{
    constexpr int PorInstalacao = 30;
    // With an empty log the numbers start at 1, so 60 deposits must use exactly 1 to 60.
    env.exec("DELETE FROM LogCheque");
    env.exec("DELETE FROM Cheque");
    for (int i = 1; i <= 2 * PorInstalacao; ++i)
        env.exec(QStringLiteral("INSERT INTO Cheque (id, Cheque, Valor, cod_sit) VALUES (%1, '%1', 10, 1)").arg(i));
    // Sized before the two sides start, and each writes its own elements: side 0 the even indexes,
    // side 1 the odd ones. They never share an element, and the vector never grows under them.
    std::vector<int> ops(2 * PorInstalacao, 0);
    const std::vector<std::string> erros = duasInstalacoes(env.path("Cheques.her"), [&](int n, Connection& c) {
        // one deposit per cheque, so the two keep taking numbers side by side
        for (int i = 0; i < PorInstalacao; ++i) {
            // Side 0 takes cheques 1, 3, ... 59 and side 1 takes 2, 4, ... 60, so they compete for
            // operation numbers and for the file, never for a cheque. The index in ops is the
            // cheque id less one.
            Movimento m = deposito({{1 + n + 2 * i, 1}});
            m.destino = QStringLiteral("instalação %1").arg(n);
            ops[size_t(n + 2 * i)] = MovimentoCheques::mover(m, &c);
        }
    });
    EXPECT_EQ(erros[0], "");
    EXPECT_EQ(erros[1], "");
    // 60 different numbers with 60 as the highest leave neither a duplicate nor a gap.
    EXPECT_EQ(texto("SELECT count(DISTINCT COD_OPERACAO) FROM LogCheque"), QString::number(2 * PorInstalacao));
    EXPECT_EQ(texto("SELECT max(COD_OPERACAO) FROM LogCheque"), QString::number(2 * PorInstalacao));
    // each number is the one its installation was given, on its own cheque's row
    for (int i = 0; i < 2 * PorInstalacao; ++i)
        EXPECT_EQ(texto(QStringLiteral("SELECT COD_OPERACAO FROM LogCheque WHERE ID_CHEQUE = %1").arg(i + 1)),
                  QString::number(ops[size_t(i)]));
    EXPECT_EQ(texto("SELECT count(*) FROM Cheque WHERE cod_sit = 2"), QString::number(2 * PorInstalacao));
}

} // namespace

namespace {

// The cancel of one cheque's move: cheque 4 went from 1 to 2 in log row 1.
class CancelamentoTest : public MovimentoTest {
protected:
    // The columns a cancel may touch, as one line of text, for comparing cheque 4 before and
    // after.
    static QString cheque4()
    {
        return linhas("SELECT cod_sit, Destino, DataDeposito, DT_ALTERACAO FROM Cheque WHERE id = 4").join('\n');
    }
};

TEST_F(CancelamentoTest, TheChequeGoesBackToTheOriginOfTheMoveAndTheLogRowIsGone)
{
    ScopedClock relogio(QDate(2024, 3, 15), QTime(14, 30, 5));
    // Cheque 4 starts without a deposit date; it is given one here so that the cancel can be seen
    // to clear it.
    env.exec("UPDATE Cheque SET DataDeposito = '2024-03-14 00:00:00' WHERE id = 4");
    env.exec("INSERT INTO Bordero (COD_BOR) VALUES (1)");
    env.exec("INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (1, 4)");
    // The request holds the log row, the cheque and the situation the cheque was listed with: row
    // 1, cheque 4, situation 2. The row's COD_SIT_ORIGEM, 1, is what the cheque returns to.
    MovimentoCheques::cancelar({1, 4, 2});
    EXPECT_EQ(cheque4(), QStringLiteral("1|Deposito Cancelado|-|2024-03-15 14:30:05"));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM LogCheque"), QStringLiteral("0"));   // no row records the cancel
    // The cheque's place in the borderô is not part of the move, so the cancel must leave it
    // there.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM BorderoDet"), QStringLiteral("1"));
}

TEST_F(CancelamentoTest, AStaleListOrALogRowWithoutOriginChangesNothing)
{
    struct Caso {
        const char* nome;
        const char* mudanca;   // what another installation did since the listing
        MovimentoCheques::Cancelamento c;
        QString mensagem;
    };
    // Where nothing was changed in the database (nullptr), the request itself is at odds with it:
    // log row 1 belongs to cheque 4, not 3. Cheque 3 really is in situation 1, so its situation
    // alone would not reveal the mismatch.
    const Caso casos[] = {
        {"log row deleted", "DELETE FROM LogCheque", {1, 4, 2}, MovimentoCheques::MsgListaDesatualizada()},
        {"cheque moved on", "UPDATE Cheque SET cod_sit = 3 WHERE id = 4", {1, 4, 2}, MovimentoCheques::MsgListaDesatualizada()},
        {"log row of another cheque", nullptr, {1, 3, 1}, MovimentoCheques::MsgListaDesatualizada()},
        {"no origin situation", "UPDATE LogCheque SET COD_SIT_ORIGEM = NULL", {1, 4, 2},
         MovimentoCheques::MsgSemSituacaoOrigem()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts again from log row 1 and cheque 4 in situation 2. ID_LOG is given
        // explicitly because the requests name row 1.
        env.exec("DELETE FROM LogCheque");
        env.exec("INSERT INTO LogCheque (ID_LOG, ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_OPERACAO) VALUES (1, 4, 1, 2, 7)");
        env.exec("UPDATE Cheque SET cod_sit = 2 WHERE id = 4");
        if (c.mudanca)
            env.exec(QString::fromLatin1(c.mudanca));
        // Taken after the other installation's change, so the comparison below covers what the
        // refused cancel did and nothing else.
        const QString estado = cheque4();
        const QString log = linhas("SELECT * FROM LogCheque").join('\n');
        try {
            MovimentoCheques::cancelar(c.c);
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
        EXPECT_EQ(cheque4(), estado);
        EXPECT_EQ(linhas("SELECT * FROM LogCheque").join('\n'), log);
    }
}

} // namespace
