#include "Consultas.h"
#include "TestEnv.h"
#include "base/db/DbError.h"
#include "base/db/TableRebuild.h"

#include <gtest/gtest.h>

namespace {

QString valor(const QString& sql)
{
    return Consulta::texto(sql);
}

using Consulta::linhas;

QString definicao(const QString& tabela)
{
    // sqlite_schema keeps the text of the CREATE statement. The comparison is case-sensitive, so
    // the name must be written as the table was created.
    return valor(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = '%1'").arg(tabela));
}

} // namespace

TEST(TableRebuild, RewriteKeepsWhatItDoesNotChange)
{
    // The text is full of traps for a simple split at commas: a comma inside a quoted name, a
    // comma and an open parenthesis inside a string, nested parentheses in a default, and a table
    // constraint after the columns.
    const QString base = QStringLiteral(
        "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT(50) COLLATE PTBR NOT NULL, "
        "\"a, b\" TEXT(10) DEFAULT 'x,(y' COLLATE PTBR, quando DATE DEFAULT (datetime('now','localtime')), "
        "ref INTEGER CONSTRAINT FKr REFERENCES p (id) ON UPDATE CASCADE, "
        "CONSTRAINT uq UNIQUE (nome, ref))");
    // One change and its outcome. The three lists of mudanca are, in order, new types by column,
    // columns to add and table constraints to add.
    struct Caso {
        const char* descricao;
        TableRebuild::Change mudanca;
        const char* esperado;   // nullptr: the change fails
        bool muda;
    };
    const Caso casos[] = {
        {"type of a column with constraints", {{{"nome", "TEXT(250)"}}, {}, {}},
         "CREATE TABLE \"n\" (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT(250) COLLATE PTBR NOT NULL, "
         "\"a, b\" TEXT(10) DEFAULT 'x,(y' COLLATE PTBR, quando DATE DEFAULT (datetime('now','localtime')), "
         "ref INTEGER CONSTRAINT FKr REFERENCES p (id) ON UPDATE CASCADE, CONSTRAINT uq UNIQUE (nome, ref))",
         true},
        {"type of a quoted column", {{{"a, b", "LONGTEXT"}}, {}, {}},
         "CREATE TABLE \"n\" (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT(50) COLLATE PTBR NOT NULL, "
         "\"a, b\" LONGTEXT DEFAULT 'x,(y' COLLATE PTBR, quando DATE DEFAULT (datetime('now','localtime')), "
         "ref INTEGER CONSTRAINT FKr REFERENCES p (id) ON UPDATE CASCADE, CONSTRAINT uq UNIQUE (nome, ref))",
         true},
        {"columns go before the table constraints", {{}, {"novo INTEGER DEFAULT 0"}, {"CONSTRAINT c CHECK (novo >= 0)"}},
         "CREATE TABLE \"n\" (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT(50) COLLATE PTBR NOT NULL, "
         "\"a, b\" TEXT(10) DEFAULT 'x,(y' COLLATE PTBR, quando DATE DEFAULT (datetime('now','localtime')), "
         "ref INTEGER CONSTRAINT FKr REFERENCES p (id) ON UPDATE CASCADE, novo INTEGER DEFAULT 0, "
         "CONSTRAINT uq UNIQUE (nome, ref), CONSTRAINT c CHECK (novo >= 0))",
         true},
        {"same type written otherwise", {{{"NOME", "text(50)"}}, {}, {}}, "", false},
        {"existing column", {{}, {"Nome TEXT(9)"}, {}}, nullptr, false},
        {"missing column", {{{"outra", "TEXT(9)"}}, {}, {}}, nullptr, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        if (!c.esperado) {
            // Adding "Nome" must fail although the column is "nome", since SQLite column names
            // ignore case.
            EXPECT_THROW(TableRebuild::rewrite(base, QStringLiteral("n"), c.mudanca), DbError);
            continue;
        }
        // Starts as the opposite of what is expected, so the check fails if rewrite leaves the
        // flag untouched.
        bool mudou = !c.muda;
        QString sql = TableRebuild::rewrite(base, QStringLiteral("n"), c.mudanca, &mudou);
        EXPECT_EQ(mudou, c.muda);
        // When nothing changes the returned text is not compared; the empty string in that case
        // only tells it from a failing one.
        if (c.muda) {
            EXPECT_EQ(sql.toStdString(), std::string(c.esperado));
        }
    }
}

class TableRebuildDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        // The order matters. Deleting pai 3 leaves the AUTOINCREMENT counter at 3 with 2 as the
        // highest id, and deleting the first row of semchave leaves rowids 2 and 3. A careless
        // copy would lose both facts.
        const char* const ddl[] = {
            "CREATE TABLE pai (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT(20))",
            "CREATE TABLE filho (pai INTEGER REFERENCES pai (id) ON DELETE CASCADE, nota TEXT(10))",
            "CREATE TABLE semchave (a TEXT(5), b INTEGER)",
            "CREATE INDEX semchave_b ON semchave (b)",
            "CREATE TABLE registro (texto TEXT)",
            "CREATE TRIGGER semchave_ins AFTER INSERT ON semchave BEGIN INSERT INTO registro VALUES (NEW.a); END",
            "INSERT INTO pai (nome) VALUES ('um'), ('dois'), ('três')",
            "DELETE FROM pai WHERE id = 3",
            "INSERT INTO filho VALUES (1, 'a'), (2, 'b')",
            "INSERT INTO semchave VALUES ('x', 1), ('y', 2), ('z', 3)",
            "DELETE FROM semchave WHERE b = 1",
        };
        for (const char* s : ddl)
            env.exec(QString::fromUtf8(s));
    }
    // DM is usable only after createDm, so this must not be called before SetUp has run.
    Connection& conexao() { return DM->ADOConnection1; }
    TestEnv env;
};

TEST_F(TableRebuildDb, ParentKeepsItsRowsChildrenAndCounter)
{
    TableRebuild::Change m;
    m.types = {{QStringLiteral("nome"), QStringLiteral("TEXT(200)")}};
    // The name is given in capitals on purpose; the table must be found and still be called "pai"
    // afterwards.
    TableRebuild::alter(conexao(), QStringLiteral("PAI"), m);
    EXPECT_TRUE(definicao(QStringLiteral("pai")).contains(QLatin1String("nome TEXT(200)")));
    EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM pai ORDER BY id")), (QStringList{"1|um", "2|dois"}));
    // With foreign keys on, dropping the old pai would delete its rows and cascade to filho. Rows
    // still here show that they were off during the rebuild, and the next check that they are on
    // again.
    EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM filho ORDER BY pai")), (QStringList{"1|a", "2|b"}));
    EXPECT_EQ(valor(QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));
    env.exec(QStringLiteral("INSERT INTO pai (nome) VALUES ('quatro')"));
    // The next id is 4. Had the counter been lost, it would follow the highest id, 2, and give 3
    // again.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(id) FROM pai")), QStringLiteral("4"));
    env.exec(QStringLiteral("DELETE FROM pai WHERE id = 1"));
    // The child's reference still points to the rebuilt table: deleting pai 1 takes its child
    // along.
    EXPECT_EQ(linhas(QStringLiteral("SELECT pai FROM filho")), (QStringList{"2"}));
}

TEST_F(TableRebuildDb, TableWithoutKeyKeepsRowidsIndexesAndTriggers)
{
    const QStringList antes = linhas(QStringLiteral("SELECT rowid, a, b FROM semchave ORDER BY rowid"));
    TableRebuild::Change m;
    m.columns = {QStringLiteral("quando DATE DEFAULT (datetime('now','localtime'))")};
    TableRebuild::alter(conexao(), QStringLiteral("semchave"), m);
    EXPECT_EQ(linhas(QStringLiteral("SELECT rowid, a, b FROM semchave ORDER BY rowid")), antes);
    // The default is an expression, which ALTER TABLE ADD COLUMN refuses on a table with rows; the
    // rebuild has to fill it in for the old rows.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM semchave WHERE quando IS NULL")), QStringLiteral("0"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT type, name FROM sqlite_schema WHERE tbl_name = 'semchave' ORDER BY name")),
              (QStringList{"table|semchave", "index|semchave_b", "trigger|semchave_ins"}));
    env.exec(QStringLiteral("INSERT INTO semchave (a, b) VALUES ('w', 4)"));
    // The row reaches registro only if the trigger was put back and fires.
    EXPECT_EQ(valor(QStringLiteral("SELECT texto FROM registro WHERE texto = 'w'")), QStringLiteral("w"));
}

TEST_F(TableRebuildDb, FailureLeavesTheTableAsItWas)
{
    const QString antes = definicao(QStringLiteral("filho"));
    // With enforcement off a child without a parent can be inserted. Switching it on again does
    // not check the rows already there, so the broken row stays for alter to find.
    env.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    env.exec(QStringLiteral("INSERT INTO filho VALUES (99, 'órfão')"));
    env.exec(QStringLiteral("PRAGMA foreign_keys=ON"));

    // a reference that a row breaks
    TableRebuild::Change m;
    m.columns = {QStringLiteral("outro INTEGER")};
    m.constraints = {QStringLiteral("CONSTRAINT fk FOREIGN KEY (pai) REFERENCES pai (id)")};
    EXPECT_THROW(TableRebuild::alter(conexao(), QStringLiteral("filho"), m), DbError);
    EXPECT_EQ(definicao(QStringLiteral("filho")), antes);
    // The two rows from SetUp and the orphan: the failed rebuild lost none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM filho")), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));
    EXPECT_FALSE(conexao().inTransaction());

    // inside a transaction the foreign keys cannot be switched off: refused before anything
    conexao().beginTransaction();
    EXPECT_THROW(TableRebuild::alter(conexao(), QStringLiteral("pai"), m), DbError);
    conexao().rollback();
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM filho")), (QStringList{"3"}));

    EXPECT_THROW(TableRebuild::alter(conexao(), QStringLiteral("nenhuma"), m), DbError);
}
