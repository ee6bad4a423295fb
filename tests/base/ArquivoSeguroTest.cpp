/*
 * Checks that a write through ArquivoSeguro either puts the new content in place whole or leaves
 * the old file as it was. Two ways in are covered: gravar() takes the bytes itself, while
 * Temporario hands out a name for other code to fill and confirmar() then moves it into place.
 * Each test works in its own temporary folder, reads the file back and, in most cases, lists the
 * folder for leftovers. The size-limit test runs its write in a forked child, so the file needs a
 * POSIX system.
 */
#include "base/ArquivoSeguro.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a marker instead of an empty array, so a missing file is not
// taken for an empty one.
QByteArray ler(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// A failed ASSERT here leaves just this helper; the calling test goes on. The content is flushed
// when f is destroyed at the return.
void escrever(const QString& p, const QByteArray& b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Only the file itself: no temporary file is left behind.
QStringList arquivos(const QString& pasta)
{
    // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Runs gravar() in a child under a file-size limit; returns the child's status.
int gravarSobLimite(const QString& caminho, const QByteArray& bytes, rlim_t limite, bool ignorarSinal)
{
    // The size limit and the signal setting hold for a whole process, so they are applied in a
    // child and the test process stays unlimited.
    const pid_t pid = fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error that gravar() can
        // report. With the default action the signal kills the child in mid-write.
        if (ignorarSinal)
            std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl { limite, limite };
        setrlimit(RLIMIT_FSIZE, &rl);
        const auto r = ArquivoSeguro::gravar(caminho, bytes);
        // _exit() skips the exit handlers and buffers copied from the test process. Status 3
        // stands for a refused write.
        _exit(r.ok ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

} // namespace

TEST(ArquivoSeguro, WritesReplacesAndKeepsTheModeOfTheOldFile)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("ArqIni.ini");
    auto r = ArquivoSeguro::gravar(p, "primeiro");
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    EXPECT_EQ(ler(p), "primeiro");

    ::chmod(QFile::encodeName(p).constData(), 0640);
    r = ArquivoSeguro::gravar(p, "segundo, maior");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(ler(p), "segundo, maior");
    struct stat st {};
    ::stat(QFile::encodeName(p).constData(), &st);
    // The mask drops the file-type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(arquivos(dir.path()), QStringList{"ArqIni.ini"});

    ArquivoSeguro::Opcoes o;
    // An explicit mode wins over the one kept from the old file, here 0640.
    o.modo = 0600;
    ASSERT_TRUE(ArquivoSeguro::gravar(p, "x", o).ok);
    ::stat(QFile::encodeName(p).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ArquivoSeguro, OnlyOntoAFreeNameKeepsAnExistingFile)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("1_Frente.jpg");
    ArquivoSeguro::Opcoes o;
    o.soSeLivre = true;
    ASSERT_TRUE(ArquivoSeguro::gravar(p, "novo", o).ok);
    // The name is taken by the first write, so the same options now have to refuse.
    const auto r = ArquivoSeguro::gravar(p, "outro", o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ler(p), "novo");
    EXPECT_EQ(r.mensagem().toStdString(),
              QStringLiteral("Não foi possível gravar \"%1\": já existe um arquivo com esse nome.")
                  .arg(QDir::toNativeSeparators(p)).toStdString());
    EXPECT_EQ(arquivos(dir.path()), QStringList{"1_Frente.jpg"});
}

TEST(ArquivoSeguro, AFolderThatDoesNotExistIsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    const auto r = ArquivoSeguro::gravar(dir.filePath("nao/existe.txt"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem().contains("existe.txt"));
}

TEST(ArquivoSeguro, UnderAFileSizeLimitTheOldFileStaysWhole)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("Instalacao.cfg");
    escrever(p, "SenhaBanco=antiga\n");
    // 5000 bytes against a limit of 4096, so the write is cut off partway.
    const QByteArray grande(5000, 'x');
    for (bool ignorar : {true, false}) {
        const int status = gravarSobLimite(p, grande, 4096, ignorar);
        if (ignorar)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        EXPECT_EQ(ler(p), "SenhaBanco=antiga\n");
    }
    // the killed child may leave its temporary name; the file itself is whole
    EXPECT_TRUE(arquivos(dir.path()).contains("Instalacao.cfg"));
}

TEST(ArquivoSeguro, ALibraryWritesToTheTemporaryNameAndTheWriterChecksIt)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("planilha.xlsx");
    escrever(p, "velho");
    {
        ArquivoSeguro::Temporario t(p);
        ASSERT_FALSE(t.caminho().isEmpty());
        escrever(t.caminho(), "curto");
        // The file holds the 5 bytes of "curto", so the size check fails and the target is not
        // replaced.
        const auto r = t.confirmar(100);   // the library said it wrote 100 bytes
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.motivo, "gravação incompleta");
    }
    EXPECT_EQ(ler(p), "velho");
    {
        ArquivoSeguro::Temporario t(p);
        escrever(t.caminho(), "novo");
        // "novo" is 4 bytes long, which matches the size given.
        EXPECT_TRUE(t.confirmar(4).ok);
    }
    EXPECT_EQ(ler(p), "novo");
    {
        ArquivoSeguro::Temporario t(p);   // dropped without confirming
        escrever(t.caminho(), "descartado");
    }
    EXPECT_EQ(ler(p), "novo");
    // Of the three temporaries one was refused, one confirmed and one dropped; none may remain
    // once its block ends.
    EXPECT_EQ(arquivos(dir.path()), QStringList{"planilha.xlsx"});
}
