// Backup, restore and compaction when the process is killed on the way, and
// while another installation writes.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/Progresso.h"
#include "base/db/Connection.h"
#include "base/db/DbPassword.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/ManutencaoBanco.h"
#include "core/UnAtualiza.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sqlite3.h>
#include <thread>

using Consulta::texto;

// GoogleTest finds this overload through QString's own scope, the global one, so it has to stay
// outside the unnamed namespace below. Without it a failed comparison would print a QString as a
// container of characters, not as text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString Senha = QString::fromLatin1(TestEnv::Senha);

// integrity and password of a file, then its cheques in short
QString estadoDe(const QString& arquivo)
{
    sqlite3* db = Connection::openRaw(arquivo, false);
    // Runs one statement and returns the first column of its first row. A statement that does not
    // prepare or gives no row yields "erro", so a damaged file or a missing table still produces a
    // text that can be compared.
    auto um = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        QString r = QStringLiteral("erro");
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return r;
    };
    // For a sound file this is the single row "ok"; for a damaged one, the first problem found.
    QString r = um("PRAGMA integrity_check");
    if (!DbPassword::verify(db, Senha))
        r += QStringLiteral(" senha");
    // total() gives 0.0 on no rows where sum() would give NULL and blank out the whole
    // concatenation. An emptied table reads "0:0.0:0.0"; 6000 rows "antes 1" to "antes 6000" with
    // ids 1 to 6000 read "6000:18003000.0:58893.0".
    r += QLatin1Char(' ') + um("SELECT count(*) || ':' || total(id) || ':' || total(length(Nome)) FROM Cheque");
    sqlite3_close(db);
    return r;
}

// Adds n cheques named "nome 1" to "nome n" in one statement. The random Observacao gives the file
// bulk, but estadoDe does not look at it. The name is pasted into the SQL, so it must hold no
// quote.
void insereCheques(TestEnv& env, int n, const char* nome)
{
    env.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO Cheque (Nome, Observacao) SELECT '%2 ' || i, hex(randomblob(40)) FROM n")
                 .arg(n)
                 .arg(QLatin1String(nome)));
}

// Starts the child on the folder, waits for its first round and kills it after a delay.
void rodaEMata(TestEnv& env, const QStringList& args, int atrasoUs)
{
    QProcess filho;
    filho.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/manutencao_filho"));
    filho.setArguments(QStringList{env.folder()} + args);
    filho.start();
    ASSERT_TRUE(filho.waitForStarted());
    QByteArray saida;
    QElapsedTimer relogio;
    relogio.start();
    // The output is gathered because the marker may arrive in pieces. The loop also ends after 20
    // seconds or when the child exits, so a broken child cannot hang the test.
    while (!saida.contains("volta 1") && relogio.elapsed() < 20000 && filho.state() != QProcess::NotRunning) {
        filho.waitForReadyRead(20);
        saida += filho.readAllStandardOutput();
    }
    QThread::usleep(unsigned(atrasoUs));
    // Taken before the kill: a child that had already ended would mean nothing was interrupted,
    // and the checks that follow would prove nothing.
    const bool vivo = filho.state() == QProcess::Running;
    // SIGKILL cannot be caught, so the child gets no chance to tidy up.
    filho.kill();
    // The child must be gone, and its file locks with it, before the caller looks at the files.
    filho.waitForFinished(5000);
    EXPECT_TRUE(vivo) << filho.readAllStandardError().toStdString();
}

// Gives each run a filled, updated database and a kill delay drawn from the test parameter. Each
// test draws one delay, so a failing seed can be run again with the same wait, though the exact
// point reached in the child still varies.
class Interrompida : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        insereCheques(env, 6000, "antes");
        sorte.seed(unsigned(GetParam()));
    }
    int atraso() { return std::uniform_int_distribution<int>(0, 250000)(sorte); }
    // Closes the program's own connection first, so that the state is read from the file as it was
    // left on disk.
    QString estado()
    {
        DM->ADOConnection1.close();
        return estadoDe(DM->NomeArquivoBd);
    }

    TestEnv env;
    std::mt19937 sorte;
};

TEST_P(Interrompida, ABackupKilledAnywhereLeavesTheDatabaseAndTheEarlierBackupWhole)
{
    const QString pasta = env.path(QStringLiteral("destino"));
    QDir().mkpath(pasta);
    DM->ADOConnection1.close();
    const auto r = ManutencaoBanco::Backup(DM->NomeArquivoBd, Senha, pasta, QDate(2025, 1, 5), ProgressoNulo::instancia());
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    const QString anterior = estadoDe(r.arquivo);
    // Makes the two permitted outcomes differ: the earlier backup holds 6000 cheques, the database
    // now 6500.
    insereCheques(env, 500, "depois");
    const QString banco = estado();

    rodaEMata(env, {QStringLiteral("backup"), pasta}, atraso());
    EXPECT_EQ(estado(), banco);
    const QString backup = estadoDe(r.arquivo);
    EXPECT_TRUE(backup == anterior || backup == banco) << backup.toStdString();
    EXPECT_EQ(QDir(pasta).entryList({QStringLiteral("*.bak")}, QDir::Files).size(), 1);
    // a leftover of the killed copy goes with the next backup
    const auto depois = ManutencaoBanco::Backup(DM->NomeArquivoBd, Senha, pasta, QDate(2025, 1, 5), ProgressoNulo::instancia());
    EXPECT_TRUE(depois.ok) << depois.motivo.toStdString();
    // Hidden files are listed too, so a temporary left in the destination would show. The same
    // date gives the same name, hence one file after all the backups.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Backup Cheques 2025_1_5.bak")});
    EXPECT_EQ(QDir(env.folder()).entryList({QStringLiteral(".*copia*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_P(Interrompida, ARestoreKilledAnywhereLeavesTheOldDatabaseOrTheBackupsNeverAMix)
{
    const QString pasta = env.path(QStringLiteral("destino"));
    QDir().mkpath(pasta);
    DM->ADOConnection1.close();
    const auto r = ManutencaoBanco::Backup(DM->NomeArquivoBd, Senha, pasta, QDate(2025, 1, 5), ProgressoNulo::instancia());
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    const QString doBackup = estadoDe(r.arquivo);
    // 2000 of the 6000 cheques go and 800 come in, so the old database has 4800 against the
    // backup's 6000. A mixture of the two matches neither text.
    env.exec(QStringLiteral("DELETE FROM Cheque WHERE id % 3 = 0"));
    insereCheques(env, 800, "depois");
    const QString velho = estado();

    rodaEMata(env, {QStringLiteral("restaura"), r.arquivo}, atraso());
    const QString agora = estado();
    EXPECT_TRUE(agora == velho || agora == doBackup) << agora.toStdString();
    // the next start brings it up and works
    AtualizarBd(false);
    // The default of -1 makes a missing entry fail as well as a wrong one.
    EXPECT_EQ(DM->ArqIni.readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), -1), 108);
    EXPECT_EQ(estado(), agora);
}

TEST_P(Interrompida, ACompactionKilledAnywhereLeavesTheDatabaseWholeUnderItsName)
{
    // Leaves free space for the compaction to reclaim.
    env.exec(QStringLiteral("DELETE FROM Cheque WHERE id % 2 = 0"));
    const QString antes = estado();
    rodaEMata(env, {QStringLiteral("compacta")}, atraso());
    // Compaction changes no row, so one state is right whether the kill came before or after the
    // copy took the database's place.
    EXPECT_EQ(estado(), antes);
    // a leftover copy is removed by the next compaction
    ProgressoNulo p;
    EXPECT_TRUE(ManutencaoBanco::Compacta(DM->NomeArquivoBd, Senha, p).ok);
    EXPECT_FALSE(QFile::exists(ManutencaoBanco::ArquivoCompactacao(DM->NomeArquivoBd)));
    EXPECT_EQ(estado(), antes);
}

// The end of Range is exclusive: seeds 1 to 12 for each of the three tests.
INSTANTIATE_TEST_SUITE_P(Sementes, Interrompida, ::testing::Range(1, 13));

TEST(ManutencaoBanco, EveryBackupTakenWhileAnotherInstallationWritesIsWhole)
{
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    insereCheques(env, 3000, "base");
    DM->ADOConnection1.close();
    const QString arquivo = DM->NomeArquivoBd;
    std::atomic<bool> parar{false};
    std::atomic<int> gravados{0};
    std::thread outra([&] {
        Connection c(QStringLiteral("outra"));
        c.setDatabaseFile(arquivo);
        c.setPassword(Senha);
        c.open();
        while (!parar) {
            try {
                // A round adds 20 rows and removes 10, so the file keeps changing during the
                // backups. A round refused with DbError is dropped and the loop tries again; the
                // counter grows after a commit.
                WriteTransaction t(&c);
                Query q(QStringLiteral("INSERT INTO Cheque (Nome, Observacao) SELECT 'outra', hex(randomblob(200)) "
                                       "FROM Cheque LIMIT 20"),
                        &c);
                q.exec();
                Query d(QStringLiteral("DELETE FROM Cheque WHERE id IN (SELECT id FROM Cheque WHERE Nome = 'outra' LIMIT 10)"),
                        &c);
                d.exec();
                t.commit();
                ++gravados;
            } catch (const DbError&) {
            }
        }
    });
    const QString pasta = env.path(QStringLiteral("destino"));
    QDir().mkpath(pasta);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const auto r = ManutencaoBanco::Backup(arquivo, Senha, pasta, QDate(2025, 1, i), ProgressoNulo::instancia());
        ASSERT_TRUE(r.ok) << r.motivo.toStdString();
        EXPECT_TRUE(estadoDe(r.arquivo).startsWith(QStringLiteral("ok "))) << estadoDe(r.arquivo).toStdString();
    }
    parar = true;
    outra.join();
    // Without one commit the backups would have been taken of a quiet file.
    EXPECT_GT(gravados.load(), 0);
}

TEST(ManutencaoBanco, ACompactionThatTheDiskCannotHoldChangesNothing)
{
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    insereCheques(env, 3000, "base");
    DM->ADOConnection1.close();
    QFile f(DM->NomeArquivoBd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    struct rlimit lim {}, velho {};
    getrlimit(RLIMIT_FSIZE, &velho);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write fail
    // with an error that the code under test can handle.
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    lim = velho;
    // The limit stands in for a full disk. Nothing was deleted, so the compacted copy needs far
    // more than a third of the file. The hard limit keeps its old value, which lets the soft one
    // be raised again afterwards.
    lim.rlim_cur = rlim_t(antes.size() / 3);
    setrlimit(RLIMIT_FSIZE, &lim);
    const auto r = ManutencaoBanco::Compacta(DM->NomeArquivoBd, Senha, ProgressoNulo::instancia());
    setrlimit(RLIMIT_FSIZE, &velho);
    std::signal(SIGXFSZ, sinal);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.motivo.isEmpty());
    EXPECT_FALSE(QFile::exists(ManutencaoBanco::ArquivoCompactacao(DM->NomeArquivoBd)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST(ManutencaoBanco, ARestoreTheDiskCannotHoldLeavesTheOldDatabase)
{
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    insereCheques(env, 4000, "grande");
    const QString pasta = env.path(QStringLiteral("destino"));
    QDir().mkpath(pasta);
    DM->ADOConnection1.close();
    const auto b = ManutencaoBanco::Backup(DM->NomeArquivoBd, Senha, pasta, QDate(2025, 1, 5), ProgressoNulo::instancia());
    ASSERT_TRUE(b.ok);
    env.exec(QStringLiteral("DELETE FROM Cheque"));
    // DELETE alone leaves the freed pages in the file, and the backup could then fit without any
    // growth. VACUUM shrinks the file so that the limit below bites.
    env.exec(QStringLiteral("VACUUM"));
    const QString velho = [&] {
        DM->ADOConnection1.close();
        return estadoDe(DM->NomeArquivoBd);
    }();
    // the live file may not grow to the backup's size
    struct rlimit lim {}, anterior {};
    getrlimit(RLIMIT_FSIZE, &anterior);
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    lim = anterior;
    lim.rlim_cur = rlim_t(QFileInfo(DM->NomeArquivoBd).size() + 4096);
    setrlimit(RLIMIT_FSIZE, &lim);
    // Restaura reports failure by throwing, whereas Backup and Compacta return a result with ok
    // and motivo.
    EXPECT_THROW(ManutencaoBanco::Restaura(DM->ADOConnection1, b.arquivo, ProgressoNulo::instancia()), DbError);
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinal);
    DM->ADOConnection1.close();
    EXPECT_EQ(estadoDe(DM->NomeArquivoBd), velho);
}

} // namespace
