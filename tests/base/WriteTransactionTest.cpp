// The write transaction: commit, rollback when it goes out of scope, nesting
// refused, and the write lock against a second connection on the same file.

#include "Consultas.h"
#include "TestEnv.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

class Transacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        conn = &env.dm().ADOConnection1;
        env.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, nome TEXT(20) COLLATE PTBR NOT NULL)");
    }
    void insere(int id, const char* nome)
    {
        Query q(QStringLiteral("INSERT INTO t (id, nome) VALUES (:id, :nome)"), conn);
        q.setParam("id", id);
        q.setParam("nome", nome ? QVariant(QString::fromUtf8(nome)) : QVariant());
        q.exec();
    }
    QStringList linhas() { return Consulta::linhas(QStringLiteral("SELECT id, nome FROM t ORDER BY id")); }

    TestEnv env;
    Connection* conn = nullptr;
};

} // namespace

TEST_F(Transacao, CommitKeepsEveryRowAndScopeWithoutCommitKeepsNone)
{
    {
        WriteTransaction t(conn);
        EXPECT_TRUE(t.active());
        EXPECT_TRUE(conn->inTransaction());
        insere(1, "um");
        insere(2, "dois");
        t.commit();
        EXPECT_FALSE(t.active());
    }
    EXPECT_EQ(linhas(), (QStringList{"1|um", "2|dois"}));
    EXPECT_FALSE(conn->inTransaction());

    // a failure in the middle of a write of several rows leaves nothing of it
    EXPECT_THROW(
        {
            WriteTransaction t(conn);
            insere(3, "três");
            insere(4, nullptr);   // NOT NULL
            t.commit();
        },
        DbError);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(linhas(), (QStringList{"1|um", "2|dois"}));

    // any exception, not only the database's, rolls back
    try {
        WriteTransaction t(conn);
        insere(5, "cinco");
        throw std::runtime_error("interrompido");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(linhas(), (QStringList{"1|um", "2|dois"}));

    WriteTransaction t(conn);
    insere(6, "seis");
    t.rollback();
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_THROW(t.commit(), DbError);   // it is over
    EXPECT_EQ(linhas(), (QStringList{"1|um", "2|dois"}));
}

TEST_F(Transacao, NestingIsRefusedAndTheOuterGoesOn)
{
    WriteTransaction fora(conn);
    insere(1, "um");
    try {
        WriteTransaction dentro(conn);
        ADD_FAILURE() << "a transaction inside another was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), WriteTransaction::MsgAninhada());
    }
    EXPECT_TRUE(fora.active());
    EXPECT_TRUE(conn->inTransaction());
    insere(2, "dois");
    fora.commit();
    EXPECT_EQ(linhas(), (QStringList{"1|um", "2|dois"}));

    // a transaction begun by hand on the connection is refused in the same way
    conn->beginTransaction();
    EXPECT_THROW(WriteTransaction{conn}, DbError);
    EXPECT_TRUE(conn->inTransaction());
    conn->rollback();
}

TEST_F(Transacao, TheWriteLockIsHeldFromTheStart)
{
    Connection outra(QStringLiteral("outra-instalacao"));
    outra.setDatabaseFile(env.path("Cheques.her"));
    outra.setPassword(QString::fromLatin1(TestEnv::Senha));
    outra.open();
    sqlite3_busy_timeout(outra.handle(), 100);   // the other installation does not wait long here

    {
        WriteTransaction t(conn);
        insere(1, "um");
        // BEGIN IMMEDIATE: the second writer cannot even begin while the first is open
        try {
            WriteTransaction t2(&outra);
            ADD_FAILURE() << "two writers at once";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY) << e.message().toStdString();
            EXPECT_EQ(e.message(), WriteTransaction::MsgOcupado());
        }
        EXPECT_FALSE(outra.inTransaction());
        // and a reader there sees nothing of the write in progress
        Query q(QStringLiteral("SELECT count(*) FROM t"), &outra);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 0);
        t.commit();
    }
    WriteTransaction t2(&outra);
    Query q(QStringLiteral("INSERT INTO t (id, nome) VALUES (2, 'dois')"), &outra);
    q.exec();
    t2.commit();
    EXPECT_EQ(linhas(), (QStringList{"1|um", "2|dois"}));
}
