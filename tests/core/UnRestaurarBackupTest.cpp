/*
 * Restores backups through the restore form and checks what becomes of the live database and the
 * INI. The fixture makes real backups with ManutencaoBanco::Backup(), and restaurar() types the
 * path, clicks the button and answers the question. The tests cover a backup of the current layout
 * and an older one, a refused confirmation, files that cannot be accepted, a second connection,
 * and a disk limit. Where nothing may change, the files are compared byte for byte. The connection
 * is closed before the database file is read as raw bytes.
 */
#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/Progresso.h"
#include "base/db/Connection.h"
#include "core/BancoInicial.h"
#include "core/ManutencaoBanco.h"
#include "core/UnAtualiza.h"
#include "core/UnRestaurarBackup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <sys/resource.h>

using Drive::child;
using Consulta::texto;

// GoogleTest calls this to show a QString as readable text in a failure message.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A file that cannot be opened reads as empty.
QByteArray lerArquivo(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns without a value, so this function has to be void.
void gravaArquivo(const QString& p, const QByteArray& b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Includes the SQL text of each object in a fixed order, so a differing column or index makes two
// lists unequal.
QStringList layout()
{
    return Consulta::linhas(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name"));
}

int versaoGravada()
{
    // The fallback of -1 cannot be mistaken for a step number.
    return DM->ArqIni.readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), -1);
}

class RestaurarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFrRestaurarBackup::espera = 0;
        pasta = env.path(QStringLiteral("backups"));
        QDir().mkpath(pasta);
    }
    // The waiting time is static, so it is put back for tests outside this fixture.
    void TearDown() override { TFrRestaurarBackup::espera = 2000; }

    // Called by the tests rather than by SetUp(), because the test with an older layout needs a
    // database that stops halfway through the steps.
    void comBancoAtualizado()
    {
        usaBancoAtualizado(env);
        env.createDm();
        AtualizarBd(false);
    }

    // a backup of the database as it is now
    QString backup(const QDate& dia)
    {
        // The program's own connection is closed first, so the backup works on a file that this
        // connection no longer holds.
        DM->ADOConnection1.close();
        const ManutencaoBanco::Resultado r = ManutencaoBanco::Backup(DM->NomeArquivoBd, QString::fromLatin1(TestEnv::Senha),
                                                                     pasta, dia, ProgressoNulo::instancia());
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT.
        EXPECT_TRUE(r.ok) << r.motivo.toStdString();
        return r.arquivo;
    }

    // ends with "Restaurar" enabled unless a copy failed (then until the form is shown again)
    void restaurar(const QString& arquivo, int resposta = Dlg::Yes, bool habilitadoNoFim = true)
    {
        // Both the answer and the step are queued before showModal(), which does not return until
        // the form is closed.
        env.dialogs.answer(resposta);
        forms.then<TFrRestaurarBackup>([&](TFrRestaurarBackup& f) {
            child<QLineEdit>(&f, "EdOrigem")->setText(arquivo);
            Drive::click(child<QPushButton>(&f, "RzBuSalvar"));
            // Read inside the step, because the state of the button matters while the form is
            // still open.
            EXPECT_EQ(child<QPushButton>(&f, "RzBuSalvar")->isEnabled(), habilitadoNoFim);
        });
        Forms::showModal(Forms::get<TFrRestaurarBackup>());
    }

    TestEnv env;
    ScriptedForms forms;
    QString pasta;
};

TEST_F(RestaurarTest, ACurrentBackupBringsItsRowsBackAndChangesNoLayout)
{
    comBancoAtualizado();
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('do backup')"));
    const QString arquivo = backup(QDate(2025, 2, 1));
    // Written after the backup, so it must be gone afterwards while 'do backup' stays.
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('depois')"));
    const QStringList antes = layout();
    restaurar(arquivo);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("Confirma a alteração?"),
                                                QStringLiteral("Restauração realizada com sucesso")}));
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Nome FROM Cheque")), QStringList{QStringLiteral("do backup")});
    EXPECT_EQ(layout(), antes);
    EXPECT_EQ(versaoGravada(), 108);
    EXPECT_TRUE(DM->QrConfig.isActive());
}

// Takes a backup at step 60, finishes the steps, then restores it. The steps from 61 on must run
// again over the restored file, and its row must survive them.
TEST_F(RestaurarTest, ABackupOfAnOlderLayoutIsBroughtUpToTheFullOne)
{
    env.createDm();
    ObservaPassos([](int numero, MomentoPasso m) {
        // Throwing before step 61 begins leaves 60 as the last recorded step.
        if (numero == 61 && m == MomentoPasso::Antes)
            throw std::runtime_error("parada no passo 61");
    });
    EXPECT_THROW(AtualizarBd(false), std::exception);
    // Removes the observer; otherwise the next AtualizarBd() would stop at the same step.
    ObservaPassos({});
    ASSERT_EQ(versaoGravada(), 60);
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('antigo')"));
    const QString arquivo = backup(QDate(2024, 6, 1));
    AtualizarBd(false);
    // Taken from the database that went through the steps in the normal way, as the measure for
    // the restored one.
    const QStringList completo = layout();
    ASSERT_EQ(versaoGravada(), 108);
    restaurar(arquivo);
    EXPECT_EQ(layout(), completo);
    EXPECT_EQ(versaoGravada(), 108);
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Nome FROM Cheque")), QStringList{QStringLiteral("antigo")});
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Restauração realizada com sucesso")));
}

TEST_F(RestaurarTest, NoToTheConfirmationLeavesEverythingAsItWas)
{
    comBancoAtualizado();
    const QString arquivo = backup(QDate(2025, 2, 1));
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('fica')"));
    DM->ADOConnection1.close();
    const QByteArray banco = lerArquivo(DM->NomeArquivoBd);
    // The INI is compared too, since it holds the step number that a restore may change.
    const QByteArray ini = lerArquivo(env.path(QStringLiteral("ArqIni.ini")));
    restaurar(arquivo, Dlg::No);
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    // Closed again, because the program may have reopened the database after the form was
    // answered.
    DM->ADOConnection1.close();
    EXPECT_EQ(lerArquivo(DM->NomeArquivoBd), banco);
    EXPECT_EQ(lerArquivo(env.path(QStringLiteral("ArqIni.ini"))), ini);
}

TEST_F(RestaurarTest, TheOpenDialogStartsInTheLastBackupFolderAndOffersOnlyBak)
{
    comBancoAtualizado();
    // The folder is stored with a space on each side, and the dialog must still start in the bare
    // path.
    DM->ArqIni.writeString(QStringLiteral("backup"), QStringLiteral("destino"), QStringLiteral(" ") + pasta + QStringLiteral(" "));
    // Queued before the form opens. The path has the right ending but no such file exists, which
    // the second click needs.
    env.dialogs.answerFile(pasta + QStringLiteral("/x.bak"));
    forms.then<TFrRestaurarBackup>([&](TFrRestaurarBackup& f) {
        EXPECT_TRUE(child<QLineEdit>(&f, "EdOrigem")->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(&f, "EdOrigem")->hasFocus());
        Drive::click(child<QPushButton>(&f, "RzBuSalvar"));   // empty: the box, then the dialog
        EXPECT_EQ(child<QLineEdit>(&f, "EdOrigem")->text(), pasta + QStringLiteral("/x.bak"));
        Drive::click(child<QPushButton>(&f, "RzBuSalvar"));   // no such file
    });
    Forms::showModal(Forms::get<TFrRestaurarBackup>());
    EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("Informe o arquivo de backup"), QStringLiteral("Arquivo inválido")}));
    // Two requests: one after the empty field and one after the file that does not exist.
    ASSERT_EQ(env.dialogs.files.size(), 2u);
    EXPECT_EQ(env.dialogs.files[0].kind, FileRequest::Open);
    EXPECT_EQ(env.dialogs.files[0].directory, pasta);
    EXPECT_EQ(env.dialogs.files[0].filter, QStringLiteral("Backup (*.bak)"));
}

// Each bad file must be refused with its own reason and before any question is asked, leaving the
// database and the INI untouched.
TEST_F(RestaurarTest, AFileThatIsNotAGoodBackupOfThisInstallationIsRefusedBeforeTheConfirmation)
{
    comBancoAtualizado();
    // 400 rows make the backup long enough for the damage below to fall inside it.
    env.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "INSERT INTO Cheque (Nome) SELECT 'cheque ' || i FROM n"));
    const QString bom = backup(QDate(2025, 2, 1));
    const QByteArray bytes = lerArquivo(bom);

    QByteArray truncado = bytes.left(bytes.size() / 2);
    QByteArray danificado = bytes;
    // Overwrites bytes 12288 to 16383 and leaves the start of the file intact, so the damage lies
    // beyond what is needed to recognise the file. The second bound keeps the index inside a
    // shorter array.
    for (int i = 4096 * 3; i < 4096 * 4 && i < danificado.size(); ++i)
        danificado[i] = char(0x5A);
    const QString estranho = pasta + QStringLiteral("/estranho.bak");
    {
        // A sound SQLite file made without a password, so what gives it away is the missing Cheque
        // table.
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(estranho).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE notas (x TEXT); INSERT INTO notas VALUES ('a')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const QString outra = pasta + QStringLiteral("/outra.bak");
    // Made by the program itself but under another password, so the password is what tells it
    // apart.
    BancoInicial::criar(outra, QStringLiteral("senha-de-outra-loja"));

    struct Caso {
        const char* nome;
        QString arquivo;
        QString motivo;
    };
    // Writes the file and returns its path, so the table below can create its files in place.
    auto arq = [&](const char* n, const QByteArray& b) {
        const QString p = pasta + QLatin1Char('/') + QLatin1String(n);
        gravaArquivo(p, b);
        return p;
    };
    const Caso casos[] = {
        {"vazio", arq("vazio.bak", QByteArray()), QStringLiteral("o arquivo está vazio")},
        {"texto", arq("texto.bak", "Backup Cheques\r\nnada aqui\r\n"), QStringLiteral("o arquivo não é um banco de dados")},
        {"truncado", arq("truncado.bak", truncado), QStringLiteral("o arquivo está danificado ou incompleto")},
        {"danificado", arq("danificado.bak", danificado), QStringLiteral("o arquivo está danificado ou incompleto")},
        {"estranho", estranho, QStringLiteral("o arquivo não é um backup do Controle de Cheques VELT (falta a tabela Cheque)")},
        {"outra", outra, QStringLiteral("o arquivo é de outra instalação (a senha do banco de dados não confere)")},
        {"o banco", DM->NomeArquivoBd, QStringLiteral("é o próprio banco de dados em uso")},
    };
    // Sets the live database apart from the backup taken above, so that a change to it would show.
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('atual')"));
    DM->ADOConnection1.close();
    const QByteArray banco = lerArquivo(DM->NomeArquivoBd);
    const QByteArray ini = lerArquivo(env.path(QStringLiteral("ArqIni.ini")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        env.dialogs.messages.clear();
        forms.then<TFrRestaurarBackup>([&](TFrRestaurarBackup& f) {
            child<QLineEdit>(&f, "EdOrigem")->setText(c.arquivo);
            Drive::click(child<QPushButton>(&f, "RzBuSalvar"));
            EXPECT_TRUE(child<QPushButton>(&f, "RzBuSalvar")->isEnabled());
        });
        Forms::showModal(Forms::get<TFrRestaurarBackup>());
        // The list must match exactly: the refusal is there and "Confirma a alteração?" is not.
        EXPECT_EQ(env.dialogs.texts(), QStringList{TFrRestaurarBackup::MsgRecusado(c.arquivo, c.motivo)});
        DM->ADOConnection1.close();
        EXPECT_EQ(lerArquivo(DM->NomeArquivoBd), banco);
        EXPECT_EQ(lerArquivo(env.path(QStringLiteral("ArqIni.ini"))), ini);
    }
}

} // namespace

namespace {

// The second connection stays open across the restore. Unlike after a compaction, it need not
// reopen: the same query gives 0 before and 1 after.
TEST_F(RestaurarTest, AnotherInstallationReadsTheRestoredRowsAtItsNextStatement)
{
    comBancoAtualizado();
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('do backup')"));
    const QString arquivo = backup(QDate(2025, 2, 1));
    env.exec(QStringLiteral("DELETE FROM Cheque"));
    Connection outra(QStringLiteral("outra"));
    outra.setDatabaseFile(DM->NomeArquivoBd);
    outra.setPassword(QString::fromLatin1(TestEnv::Senha));
    Query q(QStringLiteral("SELECT count(*) FROM Cheque"), &outra);
    q.open();
    ASSERT_EQ(q.field(0).asInteger(), 0);
    restaurar(arquivo);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

// Forces the restore to run out of room while writing and expects the old, empty table back in
// working order.
TEST_F(RestaurarTest, ARestoreThatDoesNotFitSaysWhyAndLeavesTheOldDatabase)
{
    comBancoAtualizado();
    // hex() turns 60 random bytes into 120 characters, so 3000 rows carry at least 360000 bytes
    // and the backup is far larger than the emptied database.
    env.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                            "INSERT INTO Cheque (Nome, Observacao) SELECT 'cheque ' || i, hex(randomblob(60)) FROM n"));
    const QString arquivo = backup(QDate(2025, 2, 1));
    env.exec(QStringLiteral("DELETE FROM Cheque"));
    // DELETE alone keeps the file at its size, and the backup would then fit under the limit;
    // VACUUM shrinks it.
    env.exec(QStringLiteral("VACUUM"));
    // the live file may not grow to the backup's size
    DM->ADOConnection1.close();
    struct rlimit lim {}, anterior {};
    getrlimit(RLIMIT_FSIZE, &anterior);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with an
    // error that the program can report.
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    lim = anterior;
    // Leaves 4096 bytes above the present size. Only the soft limit is lowered, as an ordinary
    // process could not raise the hard one again.
    lim.rlim_cur = rlim_t(QFileInfo(DM->NomeArquivoBd).size() + 4096);
    setrlimit(RLIMIT_FSIZE, &lim);
    restaurar(arquivo, Dlg::Yes, false);
    // Put back before the checks, which may need to write files themselves.
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinal);
    ASSERT_EQ(env.dialogs.messages.size(), 2u) << env.dialogs.texts().join('\n').toStdString();
    // the reason is the system's (or the engine's when the system's last error is of another call)
    const QString caixa = env.dialogs.last().text;
    EXPECT_TRUE(caixa.startsWith(QStringLiteral("Não foi possível restaurar o backup: ")) &&
                caixa.endsWith(QStringLiteral(".\r\nO banco de dados continua como estava.")))
        << caixa.toStdString();
    EXPECT_FALSE(env.dialogs.sawText(QStringLiteral("Restauração realizada com sucesso")));
    // The backup holds 3000 rows and the live table none, so 0 shows that nothing of the failed
    // copy remained.
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM Cheque")), QStringLiteral("0"));
    EXPECT_EQ(texto(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // After the failure the button stayed disabled; showing the form again must enable it.
    forms.then<TFrRestaurarBackup>([&](TFrRestaurarBackup& f) {
        EXPECT_TRUE(child<QPushButton>(&f, "RzBuSalvar")->isEnabled());
    });
    Forms::showModal(Forms::get<TFrRestaurarBackup>());
}

} // namespace
