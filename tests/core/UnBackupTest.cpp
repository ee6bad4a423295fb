/*
 * Drives the backup form through its widgets, then checks what ends up on disk and in the ini
 * file. SetUp prepares a database holding one cheque and an existing destination folder, salvar
 * scripts one showing of the form, and conferir opens the resulting copy with plain SQLite and
 * sums up its state in one string. The clock is pinned to a late evening, so the dated file name
 * is known in advance. Tests that need another day or a second copy move the clock or call salvar
 * again on the same fixture.
 */
#include "BancoAtualizado.h"
#include "Consultas.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/DbPassword.h"
#include "core/ManutencaoBanco.h"
#include "core/UnBackup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

using Drive::child;

// Google Test finds this through argument-dependent lookup, and QString lives in the global
// namespace, so it has to stay outside the anonymous namespace below.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray lerArquivo(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// integrity, password and the cheques of a copy
QString conferir(const QString& arquivo)
{
    sqlite3* db = Connection::openRaw(arquivo, false);
    QString r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    // SQLite answers a sound database with the single row "ok", otherwise with a description of
    // the damage.
    if (sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // Adds something only on failure, so a good copy reads "ok" followed by the names, such as "ok
    // primeiro,segundo".
    if (!DbPassword::verify(db, QString::fromLatin1(TestEnv::Senha)))
        r += QStringLiteral(" senha");
    sqlite3_prepare_v2(db, "SELECT group_concat(Nome, ',') FROM (SELECT Nome FROM Cheque ORDER BY id)", -1, &st, nullptr);
    // group_concat over no rows still returns one row, holding NULL, hence the extra test on the
    // column.
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        r += QStringLiteral(" ") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Statements must be finalized first, since sqlite3_close refuses to close a connection that
    // still has some.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        destino = env.path(QStringLiteral("pendrive"));
        // The folder must exist beforehand: the form refuses one that does not.
        QDir().mkpath(destino);
        env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('primeiro')"));
    }

    // the form as the main window opens it; the script types the folder and saves
    void salvar(const QString& pasta)
    {
        // The script is queued before the form is shown, because it runs during the modal showing.
        forms.then<TFrBackup>([&](TFrBackup& f) {
            child<QLineEdit>(&f, "EdDestino")->setText(pasta);
            Drive::click(child<QPushButton>(&f, "RzBuSalvar"));
            EXPECT_TRUE(f.isVisible());   // the form stays open
        });
        Forms::showModal(Forms::get<TFrBackup>());
    }

    TestEnv env;
    ScriptedForms forms;
    ScopedClock relogio{QDate(2025, 1, 5), QTime(23, 30)};
    QString destino;
};

TEST_F(BackupTest, MakesTheDatedFileSaysSoAndOffersTheFolderNextTime)
{
    salvar(destino);
    const QString arquivo = destino + QStringLiteral("/Backup Cheques 2025_1_5.bak");
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Backup do dados realizado com sucesso.")});
    EXPECT_EQ(conferir(arquivo), QStringLiteral("ok primeiro"));
    EXPECT_EQ(DM->ArqIni.readString(QStringLiteral("Backup"), QStringLiteral("destino")), destino);
    // The section is in lower case here and capitalised in the midnight test, so both pass only if
    // the lookup ignores case.
    EXPECT_EQ(DM->ArqIni.readDate(QStringLiteral("backup"), QStringLiteral("Ultimo")), QDate(2025, 1, 5));
    // nothing else left in either folder
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(arquivo).fileName()});
    EXPECT_EQ(QDir(env.folder()).entryList({QStringLiteral(".*copia*"), QStringLiteral("*.bak")}, QDir::Files | QDir::Hidden),
              QStringList());
    // no wider than the database
    struct stat a {}, b {};
    ::stat(QFile::encodeName(DM->NomeArquivoBd).constData(), &a);
    ::stat(QFile::encodeName(arquivo).constData(), &b);
    // Keeps the permission bits the copy has and the database lacks. With a database at 0600 and a
    // copy at 0644 this gives 0044 and fails.
    EXPECT_EQ(b.st_mode & 0777 & ~(a.st_mode & 0777), 0u);
    // the program works on
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT count(*) FROM Cheque")), QStringLiteral("1"));

    // The second showing saves nothing; it only reads the folder proposed in the field.
    forms.then<TFrBackup>([&](TFrBackup& f) { EXPECT_EQ(child<QLineEdit>(&f, "EdDestino")->text(), destino); });
    Forms::showModal(Forms::get<TFrBackup>());
}

TEST_F(BackupTest, TheSameDayTwiceLeavesOneFileTheLaterCopy)
{
    salvar(destino);
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('segundo')"));
    salvar(destino);
    // Hidden files are listed too, so a leftover temporary file would fail this as well as a
    // second dated one.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Backup Cheques 2025_1_5.bak")});
    EXPECT_EQ(conferir(destino + QStringLiteral("/Backup Cheques 2025_1_5.bak")), QStringLiteral("ok primeiro,segundo"));
}

TEST_F(BackupTest, NamesHaveNoLeadingZerosAndFollowTheClockAcrossAMidnightThatDoesNotExist)
{
    FusoHorario sp("America/Sao_Paulo");
    EXPECT_EQ(ManutencaoBanco::NomeBackup(QDate(2024, 3, 15)), QStringLiteral("Backup Cheques 2024_3_15.bak"));
    EXPECT_EQ(ManutencaoBanco::NomeBackup(QDate(2024, 12, 1)), QStringLiteral("Backup Cheques 2024_12_1.bak"));
    // In São Paulo the clocks went from 00:00 straight to 01:00 on this day, so a date kept as
    // local midnight has no valid time.
    relogio.set(QDate(2018, 11, 4), QTime(0, 0));
    salvar(destino);
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/Backup Cheques 2018_11_4.bak")));
    EXPECT_EQ(DM->ArqIni.readDate(QStringLiteral("Backup"), QStringLiteral("Ultimo")), QDate(2018, 11, 4));
}

TEST_F(BackupTest, AMissingOrWrongFolderSaysSoAndOpensTheFolderDialog)
{
    struct Caso {
        QString pasta;
        QString mensagem;
    };
    const Caso casos[] = {
        {QString(), QStringLiteral("Informe o diretório para salvar o backup")},
        {env.path(QStringLiteral("nao-existe")), QStringLiteral("Diretório inválido")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The environment is shared by both cases, so the records of the first must go before the
        // second is counted.
        env.dialogs.messages.clear();
        env.dialogs.files.clear();
        env.dialogs.answerFile(destino);
        forms.then<TFrBackup>([&](TFrBackup& f) {
            child<QLineEdit>(&f, "EdDestino")->setText(c.pasta);
            Drive::click(child<QPushButton>(&f, "RzBuSalvar"));
            EXPECT_EQ(child<QLineEdit>(&f, "EdDestino")->text(), destino);   // the chosen folder
        });
        Forms::showModal(Forms::get<TFrBackup>());
        EXPECT_EQ(env.dialogs.texts(), QStringList{c.mensagem});
        ASSERT_EQ(env.dialogs.files.size(), 1u);
        EXPECT_EQ(env.dialogs.files[0].kind, FileRequest::Folder);
        EXPECT_TRUE(QDir(destino).isEmpty());
        // The click that opened the folder dialog only fills the field: no file and no date key
        // come from it.
        EXPECT_FALSE(DM->ArqIni.valueExists(QStringLiteral("Backup"), QStringLiteral("Ultimo")));
    }
}

TEST_F(BackupTest, AFullDiskSaysWhyWritesNoKeyAndKeepsTheEarlierBackup)
{
    salvar(destino);
    const QString arquivo = destino + QStringLiteral("/Backup Cheques 2025_1_5.bak");
    const QByteArray anterior = lerArquivo(arquivo);
    const QByteArray ini = lerArquivo(env.path(QStringLiteral("ArqIni.ini")));
    // Changes the database, so a copy that did get through would differ from the earlier backup.
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) SELECT 'x' || id FROM Cheque"));
    env.dialogs.messages.clear();
    // Still the same day, so the new backup aims at the name of the existing file.
    relogio.set(QDate(2025, 1, 5), QTime(23, 45));

    // files may grow only to half the database
    struct rlimit antes {};
    getrlimit(RLIMIT_FSIZE, &antes);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, the write
    // fails with an error the program can report.
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = antes;
    // Lowers only the soft limit, so the old value can be put back without privileges.
    lim.rlim_cur = rlim_t(QFileInfo(DM->NomeArquivoBd).size() / 2);
    setrlimit(RLIMIT_FSIZE, &lim);
    salvar(destino);
    // Restored before the assertions, since a failing ASSERT returns early and would leave the
    // limit on the whole test process.
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);

    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.last().text.startsWith(QStringLiteral("Não foi possível fazer o backup em \"") + arquivo))
        << env.dialogs.last().text.toStdString();
    EXPECT_EQ(lerArquivo(arquivo), anterior);
    EXPECT_EQ(lerArquivo(env.path(QStringLiteral("ArqIni.ini"))), ini);
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(QDir(env.folder()).entryList({QStringLiteral(".*copia*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(BackupTest, AStaleSnapshotOfAKilledBackupIsRemoved)
{
    const QString resto = env.path(QStringLiteral(".Cheques.her.copia.tmp-AbC123"));
    QFile f(resto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("meia copia");
    f.close();
    // An ordinary backup is enough to clear the leftover; nothing else in the test touches it.
    salvar(destino);
    EXPECT_FALSE(QFile::exists(resto));
}

} // namespace
