/*
 * Checks how the first database file comes into being, through `criar`, which throws when it
 * refuses, and through `instalar`, which hands back a status and a message. Each test prepares
 * files in a fresh environment's folder, makes the call, then looks at what the folder holds
 * afterwards. In the cases here status 0 means created, 1 a refusal because of what already stands
 * in the folder, and 2 an unusable password file or a missing folder.
 */
#include "TestEnv.h"
#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "core/BancoInicial.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(BancoInicial, AnExistingFileIsNeverReplaced)
{
    TestEnv env(false);
    const QString arquivo = env.path(QStringLiteral("Cheques.her"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dados de outra instalação");
    }
    // A return without an exception must count as a failure, hence ADD_FAILURE after the call.
    // Only a fragment of the message is compared.
    try {
        BancoInicial::criar(arquivo, QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("já existe")), -1) << e.what();
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dados de outra instalação"));
}

namespace {

// A missing file and an empty one both give an empty array, so existence has to be tested
// separately.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the test that called it.
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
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
    // The password files end in a line break that is not part of the password: "nova\n" must give
    // "nova", and "\n" alone counts as empty.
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
        BancoInicial::Resultado r = BancoInicial::instalar(c.senhaArquivo ? &senhaArquivo : nullptr);
        EXPECT_EQ(r.status, c.status);
        // Messages without "%1" pass through `arg` with their text unchanged, so one expression
        // serves all rows.
        EXPECT_TRUE(r.mensagem.startsWith(QString::fromUtf8(c.mensagem).arg(env.folder()))) << r.mensagem.toStdString();
        if (c.cfg) {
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
    // QFile::exists follows links, so it reports false for this one; a plain existence check would
    // miss it, and writing would create outro.her.
    ASSERT_TRUE(QFile::link(alvo, env.path(QStringLiteral("Cheques.her"))));   // leads nowhere yet
    BancoInicial::Resultado r = BancoInicial::instalar(nullptr);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.mensagem, QStringLiteral("\"%1\" é um link simbólico; o banco de dados não é criado através dele.")
                              .arg(env.path(QStringLiteral("Cheques.her"))));
    EXPECT_FALSE(QFile::exists(alvo));
    EXPECT_THROW(BancoInicial::criar(env.path(QStringLiteral("Cheques.her")), QStringLiteral("x")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(alvo));

    const QString pasta = env.folder();
    AppPaths::setProgramFolder(env.path(QStringLiteral("nao-existe")));
    r = BancoInicial::instalar(nullptr);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.mensagem, QStringLiteral("A pasta \"%1\" não existe; crie-a antes ou escolha outra com --pasta.")
                              .arg(AppPaths::programFolder()));
    // The program folder is shared by the whole process, so it goes back to the environment's
    // folder before the environment is torn down.
    AppPaths::setProgramFolder(pasta);
}
