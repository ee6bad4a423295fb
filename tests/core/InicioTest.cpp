// The start of the program with a database it cannot use: each fault its own
// message naming the file, its exit status, and no file touched.

#include "TestEnv.h"
#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/db/Connection.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Starts the data module on databases and folders it cannot use, and checks the exit status, the
// exact messages and that the files of the folder keep their bytes. Each case gets its own
// TestEnv, which is spoilt first, photographed with arquivos() and compared again after the module
// is gone. SemGravacao takes away write access for the length of a block. DM has to point at the
// module under test before Inicia() or AtualizarBd() runs, and is moved off it before that module
// is destroyed. The PrintTo overloads make gtest show Qt strings as readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Both overloads stand in the global namespace, where QString lives, so that gtest finds them by
// argument-dependent lookup; inside the unnamed namespace below they would not be found that way.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral(" / ")).toStdString() << "}"; }

namespace {

// Replaces the whole content of the file, so empty bytes leave a file of size 0. It returns void
// because ASSERT_TRUE needs that; a failure there ends this helper, not the calling test.
void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, the same as a file of 0 bytes.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// every file of the folder with its bytes
QMap<QString, QByteArray> arquivos(const QString& pasta)
{
    QMap<QString, QByteArray> r;
    // Hidden files are listed as well, so a file that a start adds or removes shows up as a
    // different set of names. Subfolders are not entered.
    for (const QString& n : QDir(pasta).entryList(QDir::Files | QDir::Hidden))
        r[n] = le(QDir(pasta).filePath(n));
    return r;
}

// A file or folder this user cannot write: its mode without write bits, or, for
// root (whom modes do not stop), the file system's immutable flag.
class SemGravacao {
public:
    // Takes the write access away and notes which of the two ways was used, so that the destructor
    // undoes exactly that. The caller has to ask funciona() afterwards, because the attempt may
    // have had no effect.
    explicit SemGravacao(const QString& caminho) : caminho_(QFile::encodeName(caminho))
    {
        struct stat st {};
        if (::stat(caminho_.constData(), &st) != 0)
            return;
        // Keeps only the permission bits, without the file type, in the form chmod takes back
        // later. A mode of 0644 becomes 0444 below.
        modo_ = st.st_mode & 07777;
        if (::geteuid() != 0) {
            ::chmod(caminho_.constData(), modo_ & ~mode_t(0222));
            mudouModo_ = true;
            return;
        }
        // Reading access is enough to change the flags, and it also works for a folder, which
        // cannot be opened for writing.
        int fd = ::open(caminho_.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flag is added to those already set, so the others survive. File systems without
            // such flags refuse the call, and imutavel_ then stays false.
            int novos = flags | FS_IMMUTABLE_FL;
            imutavel_ = ::ioctl(fd, FS_IOC_SETFLAGS, &novos) == 0;
        }
        ::close(fd);
    }
    // Restores the access at the end of the block. An immutable file can be neither changed nor
    // deleted, even by root, so a flag left behind would outlast the test.
    ~SemGravacao()
    {
        if (mudouModo_)
            ::chmod(caminho_.constData(), modo_);
        if (imutavel_) {
            int fd = ::open(caminho_.constData(), O_RDONLY | O_NONBLOCK);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                // The flags are read again and only the immutable bit is cleared.
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
    }
    // Asks the system for the actual effect instead of trusting the flags above, so it holds for
    // both ways of blocking.
    bool funciona() const { return ::access(caminho_.constData(), W_OK) != 0; }

private:
    QByteArray caminho_;
    mode_t modo_ = 0;
    bool mudouModo_ = false;
    bool imutavel_ = false;
};

// Shared ending of the expected texts for a database that does not open. The text for a missing
// file has its own ending, with other line breaks.
const QString Fim = QStringLiteral("\no sistema será fechado!");

// The lone \r characters belong to the expected text, which is compared character by character.
QString somenteLeitura(const QString& caminho)
{
    return QStringLiteral(" Para o sistema funcionar corretamente \r o arquivo/diretório \"") + caminho +
           QStringLiteral("\"\r não pode ser somente leitura");
}

} // namespace

TEST(Inicio, FaultsOfTheDatabaseFileEachWithItsMessageAndStatus)
{
    struct Caso {
        const char* nome;
        // prepares the folder; returns what the test keeps alive meanwhile
        std::function<std::shared_ptr<void>(TestEnv&)> prepara;
        // A function rather than a fixed list, because the texts name paths that exist only once
        // the case has its TestEnv.
        std::function<QStringList(TestEnv&)> mensagens;
        int status;
    };
    auto banco = [](TestEnv& e) { return e.path(QStringLiteral("Cheques.her")); };
    auto cfg = [](TestEnv&) { return InstallSettings::path(); };
    const Caso casos[] = {
        {"missing file", [&](TestEnv& e) { QFile::remove(banco(e)); return nullptr; },
         [](TestEnv& e) {
             return QStringList{QStringLiteral("Não encontro o Banco de Dados na pasta \"") + e.folder() +
                                QStringLiteral("\",\r\nentre em contato com o desenvolvedor,\r\nemail: " CHEQUESVELT_EMAIL_CONTATO
                                               " \r\no sistema será fechado!\r\n(Um primeiro banco de dados é feito pela "
                                               "ferramenta do instalador, criabanco.)")};
         },
         SaidaPrograma::SemBanco},
        {"garbage", [&](TestEnv& e) { grava(banco(e), QByteArray(3000, 'x')); return nullptr; },
         [&](TestEnv& e) {
             return QStringList{QStringLiteral("O arquivo \"%1\" não é um banco de dados (ou está danificado).").arg(banco(e)) + Fim};
         },
         SaidaPrograma::BancoNaoAbre},
        {"empty file", [&](TestEnv& e) { grava(banco(e), QByteArray()); return nullptr; },
         [&](TestEnv& e) {
             return QStringList{QStringLiteral("O arquivo \"%1\" está vazio (0 bytes): não é um banco de dados.").arg(banco(e)) + Fim};
         },
         SaidaPrograma::BancoNaoAbre},
        {"truncated", [&](TestEnv& e) { grava(banco(e), le(banco(e)).left(4096)); return nullptr; },
         [&](TestEnv& e) {
             // Only the first 4096 bytes of the real database were kept, and this must be told
             // apart from both garbage and an empty file.
             return QStringList{QStringLiteral("O arquivo \"%1\" está incompleto (cortado ao ser copiado ou gravado): o banco de "
                                               "dados está danificado.").arg(banco(e)) + Fim};
         },
         SaidaPrograma::BancoNaoAbre},
        {"another program's database",
         [&](TestEnv& e) {
             // The old file is removed first, so the new one is a valid SQLite database holding
             // nothing but the table Clientes.
             QFile::remove(banco(e));
             sqlite3* db = Connection::openRaw(banco(e), true);
             sqlite3_exec(db, "CREATE TABLE Clientes (id INTEGER PRIMARY KEY, nome TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return nullptr;
         },
         [&](TestEnv& e) {
             return QStringList{QStringLiteral("O arquivo \"%1\" é um banco de dados SQLite de outro programa, não do Controle de "
                                               "Cheques VELT.").arg(banco(e)) + Fim};
         },
         SaidaPrograma::BancoNaoAbre},
        {"wrong password", [&](TestEnv&) { InstallSettings::writeDatabasePassword(QStringLiteral("outra")); return nullptr; },
         [&](TestEnv& e) {
             // Both paths go into one arg() call, which fills %1 and %2 in a single pass; a
             // percent sign inside the first path cannot be taken for a placeholder.
             return QStringList{QStringLiteral("A senha do banco de dados guardada em \"%1\" não confere com a do arquivo \"%2\".")
                                    .arg(cfg(e), banco(e)) + Fim};
         },
         SaidaPrograma::BancoNaoAbre},
        {"no installation settings", [&](TestEnv& e) { QFile::remove(cfg(e)); return nullptr; },
         [&](TestEnv& e) {
             return QStringList{QStringLiteral("O arquivo \"%1\" não foi encontrado.\nEle guarda a senha do banco de dados desta "
                                               "instalação; sem ele o banco de dados não pode ser aberto.").arg(cfg(e)) + Fim};
         },
         SaidaPrograma::BancoNaoAbre},
        {"empty installation settings", [&](TestEnv& e) { grava(cfg(e), QByteArray()); return nullptr; },
         [&](TestEnv& e) {
             return QStringList{QStringLiteral("O arquivo \"%1\" não contém a senha do banco de dados desta instalação.").arg(cfg(e)) +
                                Fim};
         },
         SaidaPrograma::BancoNaoAbre},
        {"locked by another connection",
         [&](TestEnv& e) -> std::shared_ptr<void> {
             // Shortens the wait for a locked database from the 8000 ms restored below to 100 ms,
             // so that the case ends quickly.
             Connection::busyTimeoutMs = 100;
             sqlite3* outra = Connection::openRaw(banco(e), false);
             sqlite3_exec(outra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
             // The pointer serves as a guard: the exclusive transaction stays open as long as it
             // lives, and its deleter rolls back, closes the connection and restores the timeout.
             return std::shared_ptr<void>(outra, [](void* p) {
                 sqlite3_exec(static_cast<sqlite3*>(p), "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(static_cast<sqlite3*>(p));
                 Connection::busyTimeoutMs = 8000;
             });
         },
         [&](TestEnv& e) {
             return QStringList{QStringLiteral("O banco de dados \"%1\" está bloqueado por outro programa ou outra instalação; "
                                               "abra o sistema de novo em instantes.").arg(banco(e)) + Fim};
         },
         SaidaPrograma::BancoNaoAbre},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestEnv env;
        // Holds what the case needs during the start. For all cases but the locked one this is a
        // null pointer.
        auto vivo = c.prepara(env);
        // Taken after the preparation, so the damage done on purpose counts as the starting state
        // and only changes made by the start are found.
        const auto antes = arquivos(env.folder());
        {
            // The inner block destroys the module before the files are compared, so anything it
            // writes or leaves behind while closing is noticed too.
            TDM dm;
            DM = &dm;
            EXPECT_EQ(dm.Inicia(), c.status);
            DM = nullptr;
        }
        EXPECT_EQ(env.dialogs.texts(), c.mensagens(env));
        // Ends the lock, if there is one, before the folder is read again.
        vivo.reset();
        EXPECT_EQ(arquivos(env.folder()), antes);
    }
}

TEST(Inicio, AFileOrFolderTheUserCannotWriteIsNamedAndNoStepRuns)
{
    struct Caso {
        const char* nome;
        const char* alvo;   // "" for the folder
        int status;
        bool segueSemBanco;  // the settings file alone: start goes on, the steps do not begin
    };
    // The first two cases stop in Inicia(). With only the settings file blocked the start
    // succeeds, and it is AtualizarBd that has to refuse.
    const Caso casos[] = {
        {"database file", "Cheques.her", SaidaPrograma::SomenteLeitura, false},
        {"folder", "", SaidaPrograma::SomenteLeitura, false},
        {"settings file", "ArqIni.ini", SaidaPrograma::Normal, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestEnv env;
        // Makes sure that the settings file exists, since it is the target of one case and part of
        // the folder in the others.
        grava(env.path(QStringLiteral("ArqIni.ini")), "[Config]\r\n");
        QString alvo = *c.alvo ? env.path(QLatin1String(c.alvo)) : env.folder();
        const auto antes = arquivos(env.folder());
        const auto modo = QFile::permissions(alvo);
        int status = -1;
        {
            // Declared before the module, so it is destroyed after it: the module also closes
            // while the target is still blocked.
            SemGravacao semGravacao(alvo);
            // Without a real block the start would simply succeed and the checks would say
            // nothing, so the test is skipped; the guard still restores what it changed.
            if (!semGravacao.funciona())
                GTEST_SKIP() << "this user can write \"" << alvo.toStdString()
                             << "\" whatever its mode (root without the immutable flag)";
            TDM dm;
            DM = &dm;
            status = dm.Inicia();
            // Reached only where the start went on. AtualizarBd must throw before its first step,
            // and the message must name the blocked file.
            if (status == SaidaPrograma::Normal) {
                try {
                    AtualizarBd(false);
                    ADD_FAILURE() << "the steps ran";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.message(), QStringLiteral("A atualização do banco de dados não pode começar: o arquivo \"%1\" "
                                                          "não pode ser gravado por este usuário.").arg(alvo));
                }
            }
            DM = nullptr;
        }
        EXPECT_EQ(status, c.status);
        // The general read-only warning comes first in all three cases. A blocked database file or
        // folder adds a second message, worded differently for each of the two.
        QStringList esperadas{somenteLeitura(alvo)};
        if (!c.segueSemBanco)
            esperadas << (*c.alvo ? QStringLiteral("O banco de dados \"%1\" não pode ser gravado por este usuário.")
                                        .arg(env.path(QStringLiteral("Cheques.her")))
                                  : QStringLiteral("O banco de dados \"%1\" não pode ser gravado por este usuário: a pasta "
                                                   "\"%2\" é somente leitura.")
                                        .arg(env.path(QStringLiteral("Cheques.her")), env.folder())) +
                             Fim;
        EXPECT_EQ(env.dialogs.texts(), esperadas);
        EXPECT_EQ(arquivos(env.folder()), antes);
        // Confirms that the guard has put the original permissions back and that the start did not
        // alter them.
        EXPECT_EQ(QFile::permissions(alvo), modo);
    }
}

TEST(Inicio, SettingsAreReadAfterTheStepsOfAnotherInstallation)
{
    // two installations start together on a first database: the second opened
    // Config before the first one's steps made its columns
    TestEnv env;
    // The first module is open on the database but has not run the steps yet, so the second one
    // below starts on the same unfinished tables.
    TDM& primeira = env.createDm();
    TDM segunda;
    DM = &segunda;
    ASSERT_EQ(segunda.Inicia(), SaidaPrograma::Normal);
    EXPECT_EQ(segunda.ArqIni.readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 0), 0);
    // Proves the starting point: the second module's Config query was opened while the column did
    // not exist yet.
    ASSERT_FALSE(segunda.QrConfig.hasField(QStringLiteral("UsarCobranca")));

    // AtualizarBd takes no module as an argument, so DM is switched before each call to choose
    // which installation is updating.
    DM = &primeira;
    AtualizarBd(false);
    DM = &segunda;
    // The columns are already in the file by now, made by the first module's run. This call must
    // still leave the second module with a Config query that knows them, and with the settings
    // read from it.
    AtualizarBd(false);
    EXPECT_TRUE(segunda.QrConfig.hasField(QStringLiteral("UsarCobranca")));
    EXPECT_EQ(segunda.QrConfig.field(QStringLiteral("UsarCobranca")).asInteger(), 0);
    EXPECT_EQ(segunda.CadastroDe, QStringLiteral("Cliente"));
    // segunda is a local declared after env and is destroyed first, so DM must not be left
    // pointing at it.
    DM = &primeira;
}
