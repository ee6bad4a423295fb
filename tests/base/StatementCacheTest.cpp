// The statements a connection keeps between runs of a query: reused with new
// parameters, never lent twice at once, dropped when a run fails, prepared again
// after a change of the schema, finalized when the connection closes, and never
// left holding a lock.

#include "DuasInstalacoes.h"
#include "TestEnv.h"
#include "base/Currency.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/StatementCache.h"

#include <QFile>
#include <QStringList>
#include <cstdio>
#include <limits>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// the statements alive on the handle
int vivas(sqlite3* db)
{
    // Passing nullptr gives the first statement on the handle. Every prepared statement not yet
    // finalized is counted, lent or idle, so one that slipped out of the cache shows up as a
    // difference from statements().size().
    int n = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        ++n;
    return n;
}

// Each test starts with a fresh table T of three rows and an empty statement cache, so the counts
// in the tests refer only to what the test itself runs.
class CacheDeComandos : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        conn = &env.dm().ADOConnection1;
        env.exec("CREATE TABLE T (k INTEGER PRIMARY KEY, nome TEXT UNIQUE, valor MONEY)");
        env.exec("INSERT INTO T VALUES (1, 'um', 1.5), (2, 'dois', 2.5), (3, 'três', 3.5)");
        // Must come last: whatever the lines above left in the cache would be added to the sizes
        // the tests compare.
        conn->statements().clear();
    }

    // Runs q from the start and collects its column nome. The caller sets the parameters before,
    // and the query must select that column.
    QStringList nomes(Query& q)
    {
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.field(QStringLiteral("nome")).asString();
        return r;
    }

    TestEnv env;
    // Points into env, which owns the connection; valid only after SetUp.
    Connection* conn = nullptr;
};

} // namespace

TEST_F(CacheDeComandos, TheSameTextRunsAgainOnItsStatementWithNewParameters)
{
    const QString sql = QStringLiteral("SELECT nome FROM T WHERE k >= :de AND k <= :ate ORDER BY k");
    // The empty range 3 to 1 sits before the last case on purpose: a run without rows must also
    // leave the statement ready for the next one.
    struct Caso {
        int de, ate;
        QStringList esperado;
    } casos[] = {
        {1, 3, {"um", "dois", "três"}},
        {2, 2, {"dois"}},
        {3, 1, {}},
        {0, 1, {"um"}},
    };
    sqlite3* db = conn->handle();
    Query q(sql, conn);
    // Counted before the first run, so antes + 1 below means that a single statement served all
    // eight runs, two for each case.
    const int antes = vivas(db);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.de * 10 + c.ate);
        q.setParam(QStringLiteral("de"), c.de);
        // The text says :ate and the name here is in capitals; below, "de" is given with its
        // colon. All these spellings must reach the same parameter.
        q.setParam(QStringLiteral("ATE"), c.ate);
        EXPECT_EQ(nomes(q), c.esperado);
        // another query object of the same text takes the same kept statement
        Query outra(sql, conn);
        outra.setParam(QStringLiteral(":de"), c.de);
        outra.setParam(QStringLiteral("ate"), c.ate);
        EXPECT_EQ(nomes(outra), c.esperado);
        EXPECT_EQ(vivas(db), antes + 1);
        EXPECT_EQ(conn->statements().size(), 1);
    }
    // writes too: exec counts its own changes each run, and a binding never stays from a run before
    Query upd(QStringLiteral("UPDATE T SET valor = :v WHERE k >= :k"), conn);
    // The keys are 1, 2 and 3, so k = 1 changes 3 rows, k = 3 changes 1 and k = 4 changes none.
    // The last run would show a count carried over from the one before.
    for (int k : {1, 3, 4}) {
        upd.setParam(QStringLiteral("v"), QVariant::fromValue(Currency(k)));
        upd.setParam(QStringLiteral("k"), k);
        EXPECT_EQ(upd.exec(), 4 - qMin(k, 4)) << k;
    }
    // An empty QVariant that was set is bound as NULL, unlike a parameter never set, which is
    // refused. Row 3 must lose its value instead of keeping an earlier binding.
    upd.setParam(QStringLiteral("v"), QVariant());
    upd.setParam(QStringLiteral("k"), 3);
    EXPECT_EQ(upd.exec(), 1);
    Query s(QStringLiteral("SELECT count(*) AS n FROM T WHERE valor IS NULL"), conn);
    s.open();
    EXPECT_EQ(s.field(0).asInteger(), 1);
}

TEST_F(CacheDeComandos, ANestedQueryOfTheSameTextGetsAStatementOfItsOwn)
{
    const QString sql = QStringLiteral("SELECT k, nome FROM T WHERE k >= :de ORDER BY k");
    Query fora(sql, conn);
    fora.setParam(QStringLiteral("de"), 1);
    QStringList visto;
    // The callback runs while the outer statement is still between two rows. If the inner query
    // got that same statement, its new parameter and its reset would break the outer loop.
    fora.openEach(nullptr, [&](sqlite3_stmt* st) {
        const int k = sqlite3_column_int(st, 0);
        Query dentro(sql, conn);
        dentro.setParam(QStringLiteral("de"), k);
        visto << QString::number(k) + QLatin1Char(':') + nomes(dentro).join(QLatin1Char(','));
    });
    EXPECT_EQ(visto, (QStringList{"1:um,dois,três", "2:dois,três", "3:três"}));
    // Three inner runs needed only one extra statement: each gave it back before the next outer
    // row asked for it.
    EXPECT_EQ(conn->statements().size(), 2);   // both kept, idle
    Query de2(sql, conn);
    de2.setParam(QStringLiteral("de"), 2);
    EXPECT_EQ(nomes(de2), (QStringList{"dois", "três"}));
}

TEST_F(CacheDeComandos, TheChecksHoldOnEveryRunAndAFailedRunLeavesTheNextOneWhole)
{
    const QString ins = QStringLiteral("INSERT INTO T (nome, valor) VALUES (:nome, :valor)");
    // The largest raw amount the type can hold, used as a value the run must refuse.
    const QVariant demais = QVariant::fromValue(Currency::fromRaw(std::numeric_limits<qint64>::max()));
    // The cases run in order on one query and one table. The second fails because the first
    // already stored "quatro", and the fourth has to call clearParams, or valor would still be 5
    // from the case before.
    struct Caso {
        const char* nome;
        QString sql;
        std::function<void(Query&)> parametros;
        QString erro;   // what the run says; empty: it runs
    } casos[] = {
        {"runs", ins, [](Query& q) { q.setParam("nome", "quatro"); q.setParam("valor", 4); }, {}},
        {"same key", ins, [](Query& q) { q.setParam("nome", "quatro"); q.setParam("valor", 4); }, "Já existe"},
        {"runs after the failure", ins, [](Query& q) { q.setParam("nome", "cinco"); q.setParam("valor", 5); }, {}},
        {"a parameter without a value", ins, [](Query& q) { q.clearParams(); q.setParam("nome", "seis"); },
         "Parâmetro 'valor' sem valor."},
        {"money out of limits", ins, [&](Query& q) { q.setParam("nome", "sete"); q.setParam("valor", demais); },
         "Nada foi gravado."},
        {"runs after the refusals", ins, [](Query& q) { q.setParam("nome", "oito"); q.setParam("valor", 8); }, {}},
        {"two statements", QStringLiteral("SELECT 1; SELECT 2"), [](Query&) {}, "mais de uma instrução"},
        {"two statements again", QStringLiteral("SELECT 1; SELECT 2"), [](Query&) {}, "mais de uma instrução"},
        {"an unnamed parameter", QStringLiteral("SELECT ?"), [](Query&) {}, "Parâmetro sem nome"},
        {"an unnamed parameter again", QStringLiteral("SELECT ?"), [](Query&) {}, "Parâmetro sem nome"},
    };
    Query q(conn);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The text is set only when it changes, so consecutive cases of the same text go through
        // the same query object and meet whatever the failed run left.
        if (q.sql() != c.sql)
            q.setSql(c.sql);
        c.parametros(q);
        try {
            q.exec();
            EXPECT_TRUE(c.erro.isEmpty()) << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(!c.erro.isEmpty() && e.message().contains(c.erro)) << e.message().toStdString();
        }
    }
    Query s(QStringLiteral("SELECT nome FROM T WHERE k > 3 ORDER BY k"), conn);
    // Of the six inserts only three got through. The missing "seis" and "sete" prove that the
    // refused runs wrote nothing.
    EXPECT_EQ(nomes(s), (QStringList{"quatro", "cinco", "oito"}));
    // what never prepared whole is never kept
    EXPECT_EQ(vivas(conn->handle()), conn->statements().size());
}

TEST_F(CacheDeComandos, AChangeOfTheSchemaBetweenRunsIsSeenByTheKeptStatement)
{
    // SQLite expands the star when it prepares, so a kept statement is tied to the columns of that
    // moment; a stale one would go on showing three.
    Query todos(QStringLiteral("SELECT * FROM T WHERE k = :k"), conn);
    Query info(QStringLiteral("PRAGMA table_info(T)"), conn);
    auto colunas = [](Query& q) {
        q.open();
        return q.fieldNames().join(QLatin1Char(','));
    };
    // table_info returns one row for each column, so the number of rows is the number of columns.
    auto linhasInfo = [](Query& q) {
        q.open();
        return q.recordCount();
    };
    // Set once for the whole test: the value must survive each change of the schema and the failed
    // open further down.
    todos.setParam(QStringLiteral("k"), 1);
    EXPECT_EQ(colunas(todos), QStringLiteral("k,nome,valor"));
    EXPECT_EQ(linhasInfo(info), 3);

    // on this connection
    env.exec("ALTER TABLE T ADD COLUMN extra TEXT DEFAULT 'x'");
    EXPECT_EQ(colunas(todos), QStringLiteral("k,nome,valor,extra"));
    EXPECT_EQ(todos.field(QStringLiteral("extra")).asString(), QStringLiteral("x"));
    EXPECT_EQ(linhasInfo(info), 4);

    // by another installation
    {
        // Its own connection to the same file, closed at the end of the block. The first
        // connection is not told of the change and has to notice it through the database.
        Connection outra(QStringLiteral("outra"));
        abrirOutraInstalacao(outra, conn->databaseFile());
        outra.exec(QStringLiteral("ALTER TABLE T ADD COLUMN mais INTEGER DEFAULT 7"));
    }
    EXPECT_EQ(colunas(todos), QStringLiteral("k,nome,valor,extra,mais"));
    EXPECT_EQ(todos.field(QStringLiteral("mais")).asInteger(), 7);
    EXPECT_EQ(linhasInfo(info), 5);

    // the table gone: a clear error; made again: the same text runs
    env.exec("DROP TABLE T");
    EXPECT_THROW(todos.open(), DbError);
    env.exec("CREATE TABLE T (k INTEGER PRIMARY KEY, outro TEXT)");
    env.exec("INSERT INTO T VALUES (1, 'novo')");
    EXPECT_EQ(colunas(todos), QStringLiteral("k,outro"));
    EXPECT_EQ(todos.field(QStringLiteral("outro")).asString(), QStringLiteral("novo"));
}

TEST_F(CacheDeComandos, APragmaIsReadAnewOnEveryRun)
{
    for (const char* sql : {"PRAGMA cache_size", "  pragma CACHE_SIZE"}) {
        SCOPED_TRACE(sql);
        Query q(QString::fromLatin1(sql), conn);
        // Two different values, with the query object kept between them: a result remembered from
        // the first round would fail in the second.
        for (int tamanho : {-3000, -4000}) {
            conn->exec(QStringLiteral("PRAGMA cache_size = %1").arg(tamanho));
            q.open();
            EXPECT_EQ(q.field(0).asInteger(), tamanho);
        }
    }
    EXPECT_EQ(conn->statements().size(), 0);
}

TEST_F(CacheDeComandos, ClosingTheConnectionFinalizesWhatItKept)
{
    Query q(QStringLiteral("SELECT nome FROM T WHERE k = :k"), conn);
    q.setParam(QStringLiteral("k"), 2);
    EXPECT_EQ(nomes(q), QStringList{"dois"});
    // The query object is gone after this line, but its statement stays in the cache, which makes
    // the second of the two counted next.
    Query(QStringLiteral("SELECT count(*) FROM T"), conn).open();
    ASSERT_EQ(conn->statements().size(), 2);

    conn->close();
    EXPECT_EQ(conn->statements().size(), 0);
    // Checked before the next run, because running a query opens the connection again by itself.
    EXPECT_FALSE(conn->isOpen());

    // reopened: the same texts prepare again on the new handle
    EXPECT_EQ(nomes(q), QStringList{"dois"});
    // Only q ran after the reopening; the count query was not prepared again.
    EXPECT_EQ(vivas(conn->handle()), 1);

    // the file replaced under the connection: a kept statement is refused as a new one would be
    const QString arquivo = conn->databaseFile();
    ASSERT_TRUE(QFile::copy(arquivo, arquivo + QStringLiteral(".novo")));
    // The rename puts another file with the same content under the same name, while the open
    // handle still refers to the old one. SQLite could go on running the kept statement there, so
    // the refusal has to come from a check made on each run.
    ASSERT_EQ(std::rename((arquivo + QStringLiteral(".novo")).toUtf8().constData(), arquivo.toUtf8().constData()), 0);
    try {
        q.open();
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), Connection::movedText(arquivo));
    }
}

TEST_F(CacheDeComandos, AStatementLeftMidwayIsResetAndHoldsNoLock)
{
    const QString sql = QStringLiteral("SELECT k FROM T ORDER BY k");
    Query q(sql, conn);
    int vistas = 0;
    // The exception leaves openEach at the first of three rows, with the statement still in the
    // middle of its result. Giving it back has to happen while the stack unwinds.
    EXPECT_THROW(q.openEach(nullptr,
                            [&](sqlite3_stmt*) {
                                ++vistas;
                                throw std::runtime_error("parou");
                            }),
                 std::runtime_error);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(conn->statements().size(), 1);
    // A statement stepped but not reset counts as busy and keeps its read lock; zero shows that it
    // was reset.
    EXPECT_EQ(sqlite3_stmt_busy(sqlite3_next_stmt(conn->handle(), nullptr)), 0);

    // another installation writes at once: no read lock was left behind
    const int espera = Connection::busyTimeoutMs;
    // The timeout is shared by all connections, so it is lowered before the other one opens and
    // put back afterwards. A lock left behind then makes the insert fail after 200 ms.
    Connection::busyTimeoutMs = 200;
    {
        Connection outra(QStringLiteral("outra"));
        abrirOutraInstalacao(outra, conn->databaseFile());
        EXPECT_NO_THROW(outra.exec(QStringLiteral("INSERT INTO T (k, nome) VALUES (4, 'quatro')")));
    }
    Connection::busyTimeoutMs = espera;

    // the same statement runs whole from the start
    Query de_novo(sql, conn);
    QStringList ks;
    de_novo.openEach(nullptr, [&](sqlite3_stmt* st) { ks << QString::number(sqlite3_column_int(st, 0)); });
    // Starts at 1, not at the row after the interruption, and includes the 4 just written by the
    // other connection.
    EXPECT_EQ(ks, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(vivas(conn->handle()), 1);
}

TEST(CacheDeComandosLimite, TheLeastUsedGoesWhenFullAndAClearedCacheKeepsNothingLentBefore)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    {
        // Room for two statements. The block ends the cache's life before sqlite3_close, which
        // answers SQLITE_BUSY while any statement is not finalized.
        StatementCache cache(2);
        // One complete loan: the lease brings the kept statement for the text, or none, and then
        // adopts a newly prepared one. When the lambda returns, the lease ends and the statement
        // goes to the cache.
        auto lenda = [&](const char* sql) {
            StatementLease l(cache, QByteArray(sql));
            if (!l.statement()) {
                StatementCache::Entry e;
                sqlite3_prepare_v2(db, sql, -1, &e.statement, nullptr);
                l.adopt(std::move(e));
            }
        };
        lenda("SELECT 1");
        lenda("SELECT 2");
        lenda("SELECT 1");   // the most recent again
        lenda("SELECT 3");   // "SELECT 2" goes
        EXPECT_EQ(cache.size(), 2);
        EXPECT_EQ(vivas(db), 2);
        EXPECT_EQ(cache.take("SELECT 2").statement, nullptr);
        // take removes the entry and hands over its statement. It must be given back, or it would
        // outlive the clear below and vivas would be 2 there.
        StatementCache::Entry um = cache.take("SELECT 1");
        EXPECT_NE(um.statement, nullptr);
        cache.give("SELECT 1", std::move(um), cache.generation());

        {
            StatementLease lenta(cache, QByteArray("SELECT 3"));
            ASSERT_NE(lenta.statement(), nullptr);
            // A lent statement can't be finalized here, as its holder may still be using it. It is
            // finalized when the lease ends, instead of returning to a cache that was cleared
            // meanwhile.
            cache.clear();
            EXPECT_EQ(vivas(db), 1);   // only the one lent
        }
        EXPECT_EQ(cache.size(), 0);
        EXPECT_EQ(vivas(db), 0);
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}
