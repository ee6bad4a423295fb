/*
 * Runs the compaction through its own form and checks the database file before and after it. The
 * fixture builds a file with space to win back, and compactar() shows the form with a scripted
 * click on its button. The tests then cover a normal run, a run blocked by another writer, a
 * connection left on the old file, and a writer at work during the compaction. Since the
 * compaction puts a new file in the place of the old one, they look at the bytes and mode of the
 * file as well as its rows.
 */
#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/ManutencaoBanco.h"
#include "core/UnRecuperarBaseDados.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <chrono>
#include <thread>

using Drive::child;
using Consulta::texto;

// GoogleTest finds this overload by argument lookup on QString, so it stands outside the unnamed
// namespace. It is static because UnRestaurarBackupTest.cpp defines the same function.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class CompactarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // With ids 1 to 2000, removing the even ones leaves 1000 rows spread over half-empty
        // pages. SQLite does not give that space back by itself, so there is something to shrink.
        env.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                "INSERT INTO Cheque (Nome) SELECT 'cheque ' || i FROM n"));
        env.exec(QStringLiteral("DELETE FROM Cheque WHERE id % 2 = 0"));
        ::chmod(QFile::encodeName(DM->NomeArquivoBd).constData(), 0640);
    }

    void compactar()
    {
        // The step is handed over first because showModal() returns only once the form has closed.
        forms.then<TFrRecuperarCompactar>([&](TFrRecuperarCompactar& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Compactar e Recuperar Banco de Dados"));
            EXPECT_EQ(child<QLabel>(&f, "LbNota")->text(),
                      QStringLiteral("Para ajustar você deve ser o único usuário com o programa aberto"));
            EXPECT_TRUE(child<QLabel>(&f, "LbNota")->font().bold());
            Drive::click(child<QPushButton>(&f, "BuRecuperar"));
        });
        Forms::showModal(Forms::get<TFrRecuperarCompactar>());
    }
    // Count and sum together also notice a swapped row: the odd ids from 1 to 1999 give
    // 1000:1000000.
    QString cheques() { return texto(QStringLiteral("SELECT count(*) || ':' || sum(id) FROM Cheque")); }
    qint64 tamanho() { return QFileInfo(DM->NomeArquivoBd).size(); }

    TestEnv env;
    ScriptedForms forms;
};

TEST_F(CompactarTest, ShrinksTheFileKeepsRowsModeAndNameAndSaysNothing)
{
    const QString antes = cheques();
    // The connection is closed before each measurement, so the size is that of a file this program
    // has let go of.
    DM->ADOConnection1.close();
    const qint64 grande = tamanho();
    // a leftover of an earlier run
    QFile resto(ManutencaoBanco::ArquivoCompactacao(DM->NomeArquivoBd));
    // A file already lies under the name of the working copy; it must neither stop the run nor be
    // left over after it.
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("resto");
    resto.close();

    compactar();
    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(ManutencaoBanco::ArquivoCompactacao(DM->NomeArquivoBd)));
    EXPECT_EQ(cheques(), antes);
    DM->ADOConnection1.close();
    EXPECT_LT(tamanho(), grande);
    struct stat st {};
    ::stat(QFile::encodeName(DM->NomeArquivoBd).constData(), &st);
    // The mask drops the file type bits. A newly created file would get its mode from the process
    // defaults, so 0640 shows that the old mode was carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // the program works on, with its password
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('depois')"));
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM Cheque WHERE Nome = 'depois'")), QStringLiteral("1"));
    // The settings query is open again, although the connection was closed for the compaction.
    EXPECT_TRUE(DM->QrConfig.isActive());
}

TEST_F(CompactarTest, AFailureSaysWhyChangesNothingAndLeavesNoCopy)
{
    // Shortens the wait for the lock from 8000 to 300 milliseconds so that the blocked run fails
    // quickly; the value is static and is put back below.
    Connection::busyTimeoutMs = 300;
    sqlite3* outra = Connection::openRaw(DM->NomeArquivoBd, false);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, and holds
    // it throughout compactar().
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    DM->ADOConnection1.close();
    QFile f(DM->NomeArquivoBd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    compactar();
    sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outra);
    Connection::busyTimeoutMs = 8000;
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().text,
              TFrRecuperarCompactar::MsgFalhou(
                  QStringLiteral("outra estação está gravando no banco de dados; tente de novo em instantes")));
    EXPECT_FALSE(QFile::exists(ManutencaoBanco::ArquivoCompactacao(DM->NomeArquivoBd)));
    DM->ADOConnection1.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so even a change that leaves the rows alone would show.
    EXPECT_EQ(f.readAll(), antes);
}

// A connection opened before the compaction still points at the replaced file. Without a check its
// writes would succeed there and be lost.
TEST_F(CompactarTest, AnInstallationStillOnTheOldFileIsToldToReopenAndWritesNothing)
{
    Connection velha(QStringLiteral("velha"));
    velha.setDatabaseFile(DM->NomeArquivoBd);
    velha.setPassword(QString::fromLatin1(TestEnv::Senha));
    velha.open();
    velha.exec(QStringLiteral("BEGIN"));
    // A plain BEGIN takes no lock yet; this first read is what starts the read transaction that
    // spans the swap.
    Query(QStringLiteral("SELECT count(*) FROM Cheque"), &velha).open();
    compactar();
    ASSERT_TRUE(env.dialogs.messages.empty());
    for (const char* sql : {"SELECT count(*) FROM Cheque", "INSERT INTO Cheque (Nome) VALUES ('perdido')"}) {
        SCOPED_TRACE(sql);
        Query q(QString::fromLatin1(sql), &velha);
        try {
            q.exec();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), Connection::movedText(DM->NomeArquivoBd));
        }
    }
    // a read transaction begun before the swap lets its lock go
    EXPECT_NO_THROW(velha.rollback());
    EXPECT_FALSE(velha.inTransaction());
    // the writes of SQLite itself are refused too
    EXPECT_NE(sqlite3_exec(velha.handle(), "INSERT INTO Cheque (Nome) VALUES ('perdido')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM Cheque WHERE Nome = 'perdido'")), QStringLiteral("0"));
}

// Compares the rows found after the swap with the commits counted by a second connection in its
// own thread.
TEST_F(CompactarTest, AnotherInstallationWritingMeanwhileLosesNoCommittedRow)
{
    std::atomic<bool> parar{false};
    std::atomic<int> gravados{0};
    DM->ADOConnection1.close();
    const QString arquivo = DM->NomeArquivoBd;
    std::thread outra([&] {
        Connection c(QStringLiteral("outra"));
        c.setDatabaseFile(arquivo);
        c.setPassword(QString::fromLatin1(TestEnv::Senha));
        try {
            c.open();
            while (!parar) {
                WriteTransaction t(&c);
                Query q(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('da outra')"), &c);
                q.exec();
                t.commit();
                // Counted after commit(), so the number stands for rows that were really stored.
                ++gravados;
                // as a real installation does, it leaves the file free between its writes
                // (a writer that never lets go starves the compaction's lock on a busy machine)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } catch (const DbError&) {
            // the file was replaced: this installation must reopen
        }
    });
    // At least five commits come first, so the writer is known to be at work when the compaction
    // starts.
    while (gravados < 5)
        std::this_thread::yield();
    compactar();
    parar = true;
    // The join comes before the count, so no commit can fall between reading gravados and reading
    // the table.
    outra.join();
    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM Cheque WHERE Nome = 'da outra'")), QString::number(gravados));
    EXPECT_EQ(texto(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

} // namespace
