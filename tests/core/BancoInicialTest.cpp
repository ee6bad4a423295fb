/*
 * Runs the creation of a new installation in a temporary folder and checks what it leaves on disk:
 * the settings file with the password, and the database that opens with it. The tests go through
 * BancoInicial::instalar, which answers with a status and a message, and through
 * BancoInicial::criar, which throws. Status 0 means made, 1 refused or failed, 2 a folder or
 * password file that cannot be used. Environments are built with false and the database is opened
 * afterwards, if at all, because the installation has to make the file itself.
 */
#include "LimiteArquivo.h"
#include "TestEnv.h"
#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "core/BancoInicial.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(BancoInicial, AnExistingFileIsNeverReplaced)
{
    TestEnv env(false);
    const QString arquivo = env.path(QStringLiteral("Cheques.her"));
    {
        // The inner block closes the file, so its bytes are on disk before criar meets it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dados de outra instalação");
    }
    try {
        BancoInicial::criar(arquivo, QStringLiteral("x"));
        // This records a failure without throwing, so the handler below does not catch it and the
        // contents are still checked.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("já existe")), -1) << e.what();
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The exception alone would not prove enough: a file emptied before the refusal would be
    // caught here.
    EXPECT_EQ(f.readAll(), QByteArray("dados de outra instalação"));
}

namespace {

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    // The assertion returns from this helper, which is why it is void; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(BancoInicial, TheInstallersToolKeepsTheInstallationsPassword)
{
    struct Caso {
        const char* nome;
        const char* cfg;           // "Instalacao.cfg" before (nullptr: none)
        const char* senhaArquivo;  // contents of --senha-arquivo (nullptr: not given)
        int status;
        const char* mensagem;      // start of the message ("%1": the folder)
        const char* senhaFinal;    // password the made file opens with (nullptr: none made)
    };
    // The password file ends in a line break that is not part of the password: "antiga\n" matches
    // the stored "antiga", and "\n" alone counts as empty, with status 2. Existing settings win: a
    // different password is refused, not written over them.
    const Caso casos[] = {
        {"existing settings kept", "SenhaBanco=antiga\n", nullptr, 0, "Banco de dados criado: ", "antiga"},
        {"the same password given", "SenhaBanco=antiga\n", "antiga\n", 0, "Banco de dados criado: ", "antiga"},
        {"another password refused", "SenhaBanco=antiga\n", "nova\n", 1, "O arquivo \"%1Instalacao.cfg\" já guarda a senha",
         nullptr},
        {"settings without password", "# nada\n", nullptr, 1, "O arquivo \"%1Instalacao.cfg\" existe mas não contém", nullptr},
        {"new installation", nullptr, "nova\n", 0, "Banco de dados criado: ", "nova"},
        {"empty password file", nullptr, "\n", 2, "O arquivo da senha \"", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestEnv env(false);
        const QString cfg = env.path(QStringLiteral("Instalacao.cfg"));
        if (c.cfg)
            escreve(cfg, c.cfg);
        const QByteArray cfgAntes = conteudo(cfg);
        QString senhaArquivo = env.path(QStringLiteral("senha.txt"));
        if (c.senhaArquivo)
            escreve(senhaArquivo, c.senhaArquivo);
        // A null pointer stands for the option not being given; the password must then come from
        // the settings file.
        BancoInicial::Resultado r = BancoInicial::instalar(c.senhaArquivo ? &senhaArquivo : nullptr);
        EXPECT_EQ(r.status, c.status);
        // The folder already ends in its separator, since the file name follows "%1" directly.
        // Messages without "%1" pass through arg unchanged.
        EXPECT_TRUE(r.mensagem.startsWith(QString::fromUtf8(c.mensagem).arg(env.folder()))) << r.mensagem.toStdString();
        if (c.cfg) {
            // Byte for byte, comments and line breaks included, whether the run succeeded or was
            // refused.
            EXPECT_EQ(conteudo(cfg), cfgAntes);
        }
        EXPECT_EQ(QFile::exists(env.path(QStringLiteral("Cheques.her"))), c.senhaFinal != nullptr);
        if (c.senhaFinal) {
            EXPECT_EQ(InstallSettings::databasePassword(), QString::fromUtf8(c.senhaFinal));
            TDM& dm = env.createDm();
            EXPECT_TRUE(dm.ADOConnection1.isOpen());
        }
    }
}

TEST(BancoInicial, TheToolRefusesAMissingFolderAndASymbolicLink)
{
    TestEnv env(false);
    const QString alvo = env.path(QStringLiteral("outro.her"));
    // QFile::exists follows links, so for a link to a missing target it says false. A check by
    // existence alone would take the name as free and create "outro.her" through the link.
    ASSERT_TRUE(QFile::link(alvo, env.path(QStringLiteral("Cheques.her"))));   // leads nowhere yet
    BancoInicial::Resultado r = BancoInicial::instalar(nullptr);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.mensagem, QStringLiteral("\"%1\" é um link simbólico; o banco de dados não é criado através dele.")
                              .arg(env.path(QStringLiteral("Cheques.her"))));
    EXPECT_FALSE(QFile::exists(alvo));
    // criar must refuse the link by itself too, not just when reached through instalar.
    EXPECT_THROW(BancoInicial::criar(env.path(QStringLiteral("Cheques.her")), QStringLiteral("x")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(alvo));

    // The program folder is shared by the whole program, so it is kept here and put back at the
    // end.
    const QString pasta = env.folder();
    AppPaths::setProgramFolder(env.path(QStringLiteral("nao-existe")));
    r = BancoInicial::instalar(nullptr);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.mensagem, QStringLiteral("A pasta \"%1\" não existe; crie-a antes ou escolha outra com --pasta.")
                              .arg(AppPaths::programFolder()));
    AppPaths::setProgramFolder(pasta);
}

// A run that cannot write what it makes leaves nothing of it: the next run,
// with room, makes the installation.
TEST(BancoInicial, AFailedRunLeavesNothingThatBlocksTheNext)
{
    struct Caso {
        const char* nome;
        int senha;          // characters of the password given
        rlim_t limite;
        bool ignorar;       // SIGXFSZ ignored: the tool says why and cleans up
    };
    // The limit decides which file fails. A password of 5000 characters cannot fit a settings file
    // of 4096 bytes; one of 20 fits easily, so the run gets as far as the database, which passes
    // 8192. Unless it is ignored, SIGXFSZ ends the process by default.
    const Caso casos[] = {
        {"the settings file does not fit", 5000, 4096, true},
        {"the settings file does not fit, the signal kills", 5000, 4096, false},
        {"the database does not fit", 20, 8192, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestEnv env(false);
        QString senhaArquivo = env.path(QStringLiteral("senha.txt"));
        escreve(senhaArquivo, QByteArray(c.senha, 'u') + "\n");
        // Taken after the password file is written, so that file belongs to the expected list.
        // Hidden files are included to catch leftovers with a leading dot.
        const QStringList antes = QDir(env.folder()).entryList(QDir::Files | QDir::Hidden);
        const LimiteArquivo::Fim fim = LimiteArquivo::rodar(c.limite, c.ignorar, [&] {
            const BancoInicial::Resultado r = BancoInicial::instalar(&senhaArquivo);
            if (r.status == 1 && r.mensagem.startsWith(QStringLiteral("Não foi possível ")))
                return 0;
            // Keeps an unexpected result readable in the exit code: status 0 becomes 10, and
            // status 2 becomes 12. Status 1 with another message becomes 11.
            return 10 + r.status;
        });
        if (c.ignorar) {
            EXPECT_TRUE(fim.saiu);
            EXPECT_EQ(fim.codigo, 0);
            EXPECT_EQ(QDir(env.folder()).entryList(QDir::Files | QDir::Hidden), antes);
        } else {
            // A killed process cannot clean up after itself, so the full listing is not compared
            // here, just the two final names below.
            EXPECT_TRUE(fim.morto);
        }
        EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("Instalacao.cfg"))));
        EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("Cheques.her"))));
        // Runs in the same folder without the limit. A partial settings file or database left
        // under its final name would make this run refuse.
        const BancoInicial::Resultado r = BancoInicial::instalar(&senhaArquivo);
        EXPECT_EQ(r.status, 0) << r.mensagem.toStdString();
        EXPECT_EQ(InstallSettings::databasePassword(), QString(c.senha, QLatin1Char('u')));
    }
}
