// The data layer over a real SQLite file: dates, money, text rules, keys, states.

#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Runs the data layer against a database file of its own for each test, and checks what comes back
// through SQL, through record editing and through an in-memory table. The fixture builds the data
// module first and then borrows a pointer to the connection inside it, so whatever uses that
// pointer must end before the environment does. Query binds parameters and reads results,
// TableRecord edits a row in a buffer that is written on post, and MemTable sorts and searches a
// loaded copy. Tests about opening a file skip the fixture and build their own connections.
class DataLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        conn = &env.dm().ADOConnection1;
    }
    Query q(const QString& sql) { return Query(sql, conn); }
    TestEnv env;
    Connection* conn = nullptr;
};

} // namespace

TEST_F(DataLayer, DatesAreBoundAsTextAndBetweenExcludesTimeOnLastDay)
{
    Query ins(conn);
    ins.setSql("INSERT INTO Cheque (Vencimento, Valor) VALUES (:v, 10)");
    ins.setParam("v", QDateTime(QDate(2024, 3, 31), QTime(15, 30)));
    ins.exec();
    ins.setParam("v", QDate(2024, 3, 31));
    ins.exec();
    Query raw = q("SELECT Vencimento FROM Cheque ORDER BY id");
    raw.open();
    EXPECT_EQ(raw.field("Vencimento").value().toString(), QStringLiteral("2024-03-31 15:30:00"));
    raw.next();
    EXPECT_EQ(raw.field("Vencimento").value().toString(), QStringLiteral("2024-03-31 00:00:00"));
    // value() gives the stored text, while asString() gives the day-first form and leaves out a
    // time of midnight.
    EXPECT_EQ(raw.field("Vencimento").asString(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(raw.field("Vencimento").asDate(), QDate(2024, 3, 31));

    Query sel(conn);
    // Both bounds become midnight texts and are compared as text: '2024-03-31 00:00:00' equals the
    // upper bound and counts, '2024-03-31 15:30:00' sorts after it.
    sel.setSql("SELECT count(*) AS n FROM Cheque WHERE Vencimento Between :a And :b");
    sel.setParam("a", QDate(2024, 3, 1));
    sel.setParam("b", QDate(2024, 3, 31));
    sel.open();
    EXPECT_EQ(sel.field("n").asInteger(), 1);   // the 15:30 one falls outside, as in Jet
    // DateValue cuts the time off before comparing, so the 15:30 row now equals the bound as well
    // and both rows count.
    sel.setSql("SELECT count(*) AS n FROM Cheque WHERE DateValue(Vencimento) = :a AND Year(Vencimento) = 2024 "
               "AND Month(Vencimento) = 3 AND Day(Vencimento) = 31");
    sel.setParam("a", QDate(2024, 3, 31));
    sel.open();
    EXPECT_EQ(sel.field("n").asInteger(), 2);
}

TEST_F(DataLayer, MoneySumsAndEqualityAreExact)
{
    Query ins(conn);
    ins.setSql("INSERT INTO Cheque (Valor) VALUES (:v)");
    for (int i = 0; i < 10; ++i) {
        ins.setParam("v", QVariant::fromValue(Currency::fromRaw(1000)));   // 0.10
        ins.exec();
    }
    // Raw units are ten-thousandths, so ten rows of 1000 make 10000, which is exactly 1. Adding
    // 0.1 ten times as a double gives 0.9999999999999999, and the comparison would fail.
    Query s = q("SELECT Sum(Valor) AS t FROM Cheque");
    s.open();
    EXPECT_EQ(s.field("t").asCurrency(), Currency(1));
    Query eq(conn);
    eq.setSql("SELECT count(*) AS n FROM Cheque WHERE Valor = :v");
    eq.setParam("v", QVariant::fromValue(Currency::fromRaw(1000)));
    eq.open();
    EXPECT_EQ(eq.field("n").asInteger(), 10);
}

TEST_F(DataLayer, TextComparesWithoutCaseKeepsAccentsAndSortsPtBr)
{
    const char* nomes[] = {"josé", "JOSÉ SILVA", "Jose", "Ângela", "ana", "Bruno", "Érica", "Eduardo", "Çarlos"};
    Query ins(conn);
    ins.setSql("INSERT INTO Cliente (cod_cli, nome) VALUES (:c, :n)");
    int c = 1;
    for (const char* n : nomes) {
        ins.setParam("c", c++);
        ins.setParam("n", QString::fromUtf8(n));
        ins.exec();
    }
    auto count = [&](const QString& where, const QString& value) {
        Query s(conn);
        s.setSql("SELECT count(*) AS n FROM Cliente WHERE " + where);
        s.setParam("x", value);
        s.open();
        return s.field("n").asInteger();
    };
    EXPECT_EQ(count("nome = :x", QStringLiteral("JOSÉ")), 1);          // case ignored
    EXPECT_EQ(count("nome = :x", QStringLiteral("JOSE")), 1);          // accent kept
    // SQLite's built-in LIKE folds case for ASCII letters only, so finding both josé and JOSÉ
    // SILVA needs a LIKE of the layer's own; Jose stays out because its accent differs.
    EXPECT_EQ(count("nome LIKE :x", QStringLiteral("%JOSÉ%")), 2);     // LIKE folds É too
    EXPECT_EQ(count("nome LIKE :x", QStringLiteral("j_s%")), 3);
    EXPECT_EQ(count("nome LIKE :x", QStringLiteral("%silva")), 1);
    Query o = q("SELECT nome FROM Cliente ORDER BY nome");
    o.open();
    QStringList order;
    for (; !o.eof(); o.next())
        order << o.field("nome").asString();
    // Accents only break ties: Ângela sorts among the a's, and Jose comes before josé. A plain
    // byte order would put the ASCII capitals before ana and the accented initials at the very
    // end.
    EXPECT_EQ(order, (QStringList{"ana", "Ângela", "Bruno", "Çarlos", "Eduardo", "Érica", "Jose", "josé",
                                  "JOSÉ SILVA"}));
}

TEST_F(DataLayer, JetFunctions)
{
    struct Case { const char* expr; QVariant expected; };
    // Int rounds down, so -3.5 gives -4, and on a date text it keeps the day at midnight. Val
    // reads the number a text starts with, skipping blanks (' 3 4' is 34), and gives 0 where there
    // is none, while Int gives null. Str puts a space where a minus sign would stand, so the year
    // and month are trimmed before joining; untrimmed they would give ' 2024- 1'.
    const Case cases[] = {
        {"Int('2024-05-06 13:14:15')", QStringLiteral("2024-05-06 00:00:00")},
        {"Int('001')", qint64(1)},
        {"Int(-3.5)", qint64(-4)},
        {"Int('abc')", QVariant()},
        {"Val('12abc')", qint64(12)},
        {"Val(' 3 4')", qint64(34)},
        {"Val('x')", qint64(0)},
        {"Val('2.5')", 2.5},
        {"Str(5)", QStringLiteral(" 5")},
        {"Str(-5)", QStringLiteral("-5")},
        {"Trim(Str(Year('2024-01-02 00:00:00'))) || '-' || Trim(Str(Month('2024-01-02 00:00:00')))", QStringLiteral("2024-1")},
        {"IIf(1 = 1, 'Sim', 'Não')", QStringLiteral("Sim")},
        {"IIf(NULL, 'Sim', 'Não')", QStringLiteral("Não")},
        {"DateValue('2024-02-29 23:59:59')", QStringLiteral("2024-02-29 00:00:00")},
        {"Date() = DateValue(Now())", qint64(1)},
        {"UCase('ção')", QStringLiteral("ÇÃO")},
    };
    for (const auto& c : cases) {
        Query s(QStringLiteral("SELECT %1 AS r").arg(QString::fromUtf8(c.expr)), conn);
        s.open();
        QVariant r = s.field("r").value();
        if (!c.expected.isValid()) {
            EXPECT_TRUE(r.isNull()) << c.expr;
        } else {
            EXPECT_EQ(r, c.expected) << c.expr << " gave " << r.toString().toStdString();
        }
    }
}

// a report's Month(Vencimento) and the charts' month labels read the stored
// text: a midnight that summer time skipped keeps its day and month
TEST_F(DataLayer, DatePartsOfAMidnightThatSummerTimeSkipped)
{
    // On this date clocks in Sao Paulo went from 23:59:59 on the 3rd straight to 01:00:00 on the
    // 4th. A date function that turned the text into a local moment could land on another hour or
    // day, so the zone is set before the queries run.
    FusoHorario fuso("America/Sao_Paulo");
    const std::pair<const char*, QVariant> cases[] = {
        {"Month('2018-11-04 00:00:00')", qint64(11)},
        {"Day('2018-11-04 00:00:00')", qint64(4)},
        {"Year('2018-11-04 00:00:00')", qint64(2018)},
        {"Day('2018-11-03 23:59:59')", qint64(3)},
        {"DateValue('2018-11-04 00:00:00')", QStringLiteral("2018-11-04 00:00:00")},
    };
    for (const auto& [expr, expected] : cases) {
        Query s = q(QStringLiteral("SELECT %1 AS r").arg(QLatin1String(expr)));
        s.open();
        EXPECT_EQ(s.field("r").value(), expected) << expr;
    }
}

TEST_F(DataLayer, ForeignKeysAreOnAndParametersAreRequired)
{
    // SQLite leaves foreign keys unchecked by default and the setting belongs to the connection,
    // so it is read back from this one.
    Query fk = q("PRAGMA foreign_keys");
    fk.open();
    EXPECT_EQ(fk.field(0).asInteger(), 1);
    env.exec("CREATE TABLE Filho (id INTEGER PRIMARY KEY, cli INTEGER REFERENCES Cliente(cod_cli))");
    EXPECT_THROW(env.exec("INSERT INTO Filho (cli) VALUES (99)"), DbError);
    // SQLite treats an unbound parameter as NULL, and cod_cli = NULL matches nothing, so without
    // the error a forgotten setParam would look like an empty result.
    Query missing = q("SELECT * FROM Cliente WHERE cod_cli = :c");
    EXPECT_THROW(missing.open(), DbError);
}

TEST(Connection, NeverCreatesAFileAndRefusesWrongPasswordOrNonDatabase)
{
    TestEnv env(false);
    QString path = env.path("Cheques.her");
    Connection c("teste");
    c.setDatabaseFile(path);
    // SQLite's default is to create a missing file on open, which would turn a wrong path into an
    // empty database; open() has to fail and leave nothing on disk.
    EXPECT_THROW(c.open(), DbError);
    EXPECT_FALSE(QFile::exists(path));

    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("isto não é um banco de dados, mas um texto qualquer com mais de cem bytes para o sqlite tentar ler");
    }
    QByteArray before;
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        before = f.readAll();
    }
    EXPECT_THROW(c.open(), DbError);
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before);   // never modified
    }
}

TEST(Connection, WrongPasswordIsRefused)
{
    TestEnv env;
    Connection c("teste");
    c.setDatabaseFile(env.path("Cheques.her"));
    c.setPassword("outra");
    try {
        c.open();
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("senha"));
        // The message may say that the password is wrong but must not repeat the one that was
        // tried.
        EXPECT_FALSE(e.message().contains("outra"));
    }
    EXPECT_FALSE(c.isOpen());
    c.setPassword(TestEnv::Senha);
    EXPECT_NO_THROW(c.open());
}

// Two connections of one name (two data modules in one process) each keep
// their own file: opening the second leaves the first one's handle alone.
TEST(Connection, TwoConnectionsOfOneNameKeepTheirOwnFiles)
{
    TestEnv env;
    // Declared before the connections, so they are destroyed first and the directory is removed
    // only after the file in it is released.
    QTemporaryDir outra;
    ASSERT_TRUE(QFile::copy(env.path("Cheques.her"), outra.filePath("Cheques.her")));
    Connection primeira, segunda;
    primeira.setDatabaseFile(env.path("Cheques.her"));
    primeira.setPassword(TestEnv::Senha);
    segunda.setDatabaseFile(outra.filePath("Cheques.her"));
    segunda.setPassword(TestEnv::Senha);
    primeira.open();
    segunda.open();
    // Has to run after the second open: had that open replaced the first handle, this statement
    // would fail or land in the other file.
    ASSERT_NO_THROW(primeira.exec(QStringLiteral("CREATE TABLE SoNaPrimeira (x INTEGER)")));
    auto tem = [](Connection& c) {
        Query q(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'SoNaPrimeira'"), &c);
        q.open();
        return !q.isEmpty();
    };
    EXPECT_TRUE(tem(primeira));
    EXPECT_FALSE(tem(segunda));
}

TEST_F(DataLayer, TableRecordStatesAndAFailedPostKeepsTheRow)
{
    TableRecord t("Cliente", "cod_cli", conn);
    t.open("ORDER BY cod_cli");
    EXPECT_EQ(t.state(), TableRecord::State::Browse);
    EXPECT_TRUE(t.isEmpty());
    t.append();
    EXPECT_EQ(t.state(), TableRecord::State::Insert);
    t.setField("cod_cli", 1);
    t.setField("nome", "Maria");
    t.setField("aniver", QDate(1980, 5, 1));
    t.post();
    EXPECT_EQ(t.state(), TableRecord::State::Browse);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("aniver").asDate(), QDate(1980, 5, 1));

    // a second row with the same key fails and stays in insert with its values
    t.append();
    t.setField("cod_cli", 1);
    t.setField("nome", "Outra");
    EXPECT_THROW(t.post(), DbError);
    EXPECT_EQ(t.state(), TableRecord::State::Insert);
    EXPECT_EQ(t.field("nome").asString(), QStringLiteral("Outra"));
    // Cancelling drops the refused values and goes back to the row that was current before
    // append().
    t.cancel();
    EXPECT_EQ(t.field("nome").asString(), QStringLiteral("Maria"));

    t.edit();
    t.setField("nome", "Maria José");
    t.post();
    EXPECT_EQ(t.field("nome").asString(), QStringLiteral("Maria José"));
    // post() has returned the record to browse, where a field cannot be set; edit() or append()
    // has to come first.
    EXPECT_THROW(t.setField("nome", "x"), DbError);   // not editing

    // an autoincrement key is read back; the Config row is edited by rowid
    TableRecord ch("Cheque", "id", conn);
    ch.open();
    ch.append();
    ch.setField("Valor", QVariant::fromValue(Currency::fromRaw(123456)));
    // id is left unset, so SQLite assigns it, and post() has to fetch it for the row to be found
    // again by key.
    ch.post();
    EXPECT_GT(ch.field("id").asInteger(), 0);
    EXPECT_EQ(ch.field("Valor").asCurrency(), Currency::fromRaw(123456));
    TableRecord cfg("Config", "rowid", conn);
    cfg.open();
    ASSERT_EQ(cfg.recordCount(), 1);
    cfg.edit();
    cfg.setField("nome", "Minha Empresa");
    cfg.post();
    EXPECT_EQ(cfg.recordCount(), 1);
    EXPECT_EQ(cfg.field("nome").asString(), QStringLiteral("Minha Empresa"));

    t.remove();
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(DataLayer, MemTableLoadsSortsSumsAndLocates)
{
    env.exec("INSERT INTO Cheque (Nome, Valor, Vencimento) VALUES ('Érica', 10.5, '2024-01-02 00:00:00'),"
             "('ana', 0.25, '2024-01-01 00:00:00'), ('Bruno', 3, NULL)");
    Query src = q("SELECT Nome, Valor, Vencimento FROM Cheque");
    src.open();
    MemTable m;
    m.loadFrom(src);
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.column(1).type, ColType::Money);
    EXPECT_EQ(m.column(2).type, ColType::DateTime);
    // 10.5 + 0.25 + 3 = 13.75, which is 137500 in raw units.
    EXPECT_EQ(m.sum("Valor"), Currency::fromRaw(137500));
    // Each pair is a column index and whether that column sorts descending.
    m.sort({{0, false}});
    EXPECT_EQ(m.value(0, "Nome").toString(), QStringLiteral("ana"));
    EXPECT_EQ(m.value(2, "Nome").toString(), QStringLiteral("Érica"));
    m.sort({{2, true}});
    EXPECT_EQ(m.value(0, "Nome").toString(), QStringLiteral("Érica"));
    EXPECT_EQ(m.value(2, "Nome").toString(), QStringLiteral("Bruno"));   // null last when descending
    // Row numbers follow the last sort, which left Érica, ana, Bruno; both the column name and the
    // text match without regard to case.
    EXPECT_EQ(m.locate("nome", QStringLiteral("ANA")), 1);
    EXPECT_EQ(m.locate("Valor", 3), 2);
}

TEST(MemTableLocate, ByEveryGivenColumnAndASortThatKeepsTheCurrentRecord)
{
    MemTable m;
    m.addColumn(QStringLiteral("Tela"), ColType::String);
    m.addColumn(QStringLiteral("id"), ColType::Integer);
    m.addColumn(QStringLiteral("Valor"), ColType::Money);
    const std::pair<const char*, int> linhas[] = {{"C", 7}, {"T", 7}, {"C", 2}, {"T", 3}};
    // Amounts fall from 40 to 37 as rows are added, so an ascending sort on Valor reverses the
    // rows.
    int valor = 40;
    for (const auto& [tela, id] : linhas) {
        const int r = m.appendRow();
        m.setValue(r, 0, QString::fromLatin1(tela));
        m.setValue(r, 1, id);
        m.setValue(r, 2, QVariant::fromValue(Currency::fromRaw(int64_t(valor--) * 10000)));
    }
    EXPECT_EQ(m.locate({{QStringLiteral("Tela"), QStringLiteral("T")}, {QStringLiteral("id"), 7}}), 1);
    EXPECT_EQ(m.locate({{QStringLiteral("tela"), QStringLiteral("c")}, {QStringLiteral("ID"), 2}}), 2);
    EXPECT_EQ(m.locate({{QStringLiteral("Tela"), QStringLiteral("T")}, {QStringLiteral("id"), 2}}), -1);
    // An unknown column makes the search fail; were it left out of the conditions, row 1 would be
    // found.
    EXPECT_EQ(m.locate({{QStringLiteral("Tela"), QStringLiteral("T")}, {QStringLiteral("nada"), 7}}), -1);
    // the current record follows the sort when asked, else the first row is current
    m.setCurrent(1);
    m.sort({{2, false}}, true);
    EXPECT_EQ(m.value(m.current(), QStringLiteral("Tela")).toString() + m.value(m.current(), QStringLiteral("id")).toString(),
              QStringLiteral("T7"));
    // Row 1 holds 39; ascending order is 37, 38, 39, 40, so it moves to index 2.
    EXPECT_EQ(m.current(), 2);
    m.sort({{2, true}});
    // In descending order T7 stands at index 1, so a 0 here shows that the sort without the flag
    // did not follow it.
    EXPECT_EQ(m.current(), 0);
}

namespace {

// Opens a second connection to the fixture's file, playing another installation that writes
// meanwhile. The caller's unique_ptr owns it; the returned pointer is valid only as long as that
// owner keeps it.
Connection* outraInstalacao(TestEnv& env, std::unique_ptr<Connection>& c)
{
    c = std::make_unique<Connection>(QStringLiteral("outra-instalacao"));
    c->setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
    c->setPassword(QString::fromLatin1(TestEnv::Senha));
    c->open();
    return c.get();
}

} // namespace

TEST_F(DataLayer, AnUpdateIsGuardedByTheColumnsShownAndWrittenAsLoaded)
{
    std::unique_ptr<Connection> guarda;
    Connection* outra = outraInstalacao(env, guarda);
    q("INSERT INTO Cliente (cod_cli, nome, cidade, ENDERECO) VALUES (1, 'Ana', 'Recife', 'Rua A')").exec();
    // A null nomeFinal means that the row must be gone at the end; recusado says whether post()
    // must refuse.
    struct Caso {
        const char* nome;
        const char* outraMuda;   // what the other installation writes meanwhile ("" nothing)
        bool recusado;
        const char* nomeFinal;
        const char* cidadeFinal;
    };
    const Caso casos[] = {
        {"ninguém mais", "", false, "Ana Maria", "Recife"},
        {"a coluna escrita", "UPDATE Cliente SET nome = 'Ana B'", true, "Ana B", "Recife"},
        {"a coluna mostrada", "UPDATE Cliente SET cidade = 'Olinda'", true, "Ana", "Olinda"},
        {"uma coluna que o form não viu", "UPDATE Cliente SET ENDERECO = 'Rua B'", false, "Ana Maria", "Recife"},
        {"a linha apagada", "DELETE FROM Cliente", true, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        q("DELETE FROM Cliente").exec();
        q("INSERT INTO Cliente (cod_cli, nome, cidade, ENDERECO) VALUES (1, 'Ana', 'Recife', 'Rua A')").exec();
        TableRecord t("Cliente", "cod_cli", conn);
        t.open("WHERE cod_cli = 1");
        // Reading cidade is what makes it a shown column: a change to it by the other side is
        // refused, while one to ENDERECO, which nothing here reads, lets the save through.
        EXPECT_EQ(t.field("cidade").asString(), QStringLiteral("Recife"));   // shown
        t.edit();
        t.setField("nome", "Ana Maria");
        // The other side writes between edit() and post(), the window the guard has to cover.
        if (*c.outraMuda)
            Query(QString::fromUtf8(c.outraMuda), outra).exec();
        if (c.recusado) {
            try {
                t.post();
                ADD_FAILURE() << c.nome;
            } catch (const DbError& e) {
                // stale() marks a row that someone else changed or deleted since it was loaded;
                // both cases give the same message.
                EXPECT_TRUE(e.stale()) << c.nome;
                EXPECT_TRUE(e.message().contains(QStringLiteral("alterado por outra estação"))) << c.nome;
            }
            EXPECT_EQ(t.state(), TableRecord::State::Edit) << c.nome;   // the row and its state kept
            EXPECT_EQ(t.field("nome").asString(), QStringLiteral("Ana Maria")) << c.nome;
            t.cancel();
        } else {
            t.post();
        }
        Query r = q("SELECT nome, cidade FROM Cliente");
        r.open();
        if (!c.nomeFinal) {
            EXPECT_TRUE(r.isEmpty()) << c.nome;
            continue;
        }
        EXPECT_EQ(r.field("nome").asString(), QString::fromUtf8(c.nomeFinal)) << c.nome;
        EXPECT_EQ(r.field("cidade").asString(), QString::fromUtf8(c.cidadeFinal)) << c.nome;
    }
    outra->close();
}

TEST_F(DataLayer, MoneyKeepsItsFourthDecimalIntoTheRowAndAmountsOutOfRangeWriteNothing)
{
    TableRecord ch("Cheque", "id", conn);
    ch.open();
    ch.append();
    // the largest amount a row takes, with all four decimals
    const Currency maior = Currency::fromRaw(Currency::StoredLimit - 1);
    ch.setField("Valor", QVariant::fromValue(maior));
    EXPECT_EQ(ch.field("Valor").asCurrency(), maior);   // the buffer holds it exactly
    ch.post();
    EXPECT_EQ(ch.field("Valor").asCurrency(), maior);
    const int id = ch.field("id").asInteger();

    // typed: refused where it is typed, the buffer unchanged
    ch.edit();
    // The first two are the limit itself with either sign. Scaled by 10000, the third no longer
    // fits in 64 bits and the last only just does, so the range check must not rest on a wrapped
    // product.
    for (const char* typed : {"100000000000", "-100000000000", "9999999999999999", "922337203685477,58"}) {
        EXPECT_THROW(ch.setField("Valor", QString::fromLatin1(typed)), DbError) << typed;
        EXPECT_EQ(ch.field("Valor").asCurrency(), maior) << typed;
    }
    // This text is 999999999999999 in raw units, one below the limit of 10^15, so it is accepted
    // while 100000000000 is refused.
    ch.setField("Valor", QStringLiteral("99.999.999.999,9999"));
    EXPECT_EQ(ch.field("Valor").asCurrency(), maior);
    // computed: refused at the save, nothing written
    ch.setField("Valor", QVariant::fromValue(Currency::fromRaw(Currency::StoredLimit)));
    // Nome is changed in the same edit so that its null below shows the whole update was dropped,
    // not just the amount.
    ch.setField("Nome", "mudou");
    EXPECT_THROW(ch.post(), DbError);
    ch.cancel();
    Query r = q("SELECT Nome, Valor FROM Cheque WHERE id = :id");
    r.setParam("id", id);
    r.open();
    EXPECT_TRUE(r.field("Nome").isNull());
    EXPECT_EQ(r.field("Valor").asCurrency(), maior);
    // an amount with its fourth decimal that a double once lost on the way
    ch.edit();
    ch.setField("Valor", QStringLiteral("58680770467,9401"));
    EXPECT_EQ(ch.field("Valor").asCurrency().raw(), 586807704679401);
    ch.post();
    EXPECT_EQ(ch.field("Valor").asCurrency().raw(), 586807704679401);
    // a statement that writes an amount out of range is refused; a search may still name one
    Query w = q("UPDATE Cheque SET Valor = :v");
    w.setParam("v", QVariant::fromValue(Currency::fromRaw(-Currency::StoredLimit)));
    EXPECT_THROW(w.exec(), DbError);
    Query s = q("SELECT count(*) AS n FROM Cheque WHERE Valor < :v");
    // 10^12 is ten times the limit, yet it is allowed because it is only compared; the stored
    // 58680770467.9401 lies below it.
    s.setParam("v", QVariant::fromValue(Currency(1000000) * int64_t(1000000)));
    s.open();
    EXPECT_EQ(s.field("n").asInteger(), 1);
}
