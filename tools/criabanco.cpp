// Makes the first database file of an installation in the program's folder.
//   criabanco [--pasta DIR] [--senha-arquivo FILE]
// The password is read from FILE (its first line), or made at random; it is
// stored as a hash in the database and in clear only in the installation's
// settings file (mode 0600).

#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "core/BancoInicial.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    AppPaths::initFromArguments(args);

    QString senha;
    int i = args.indexOf(QStringLiteral("--senha-arquivo"));
    if (i >= 0 && i + 1 < args.size()) {
        QFile f(args[i + 1]);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Não foi possível ler o arquivo da senha.\n");
            return 2;
        }
        senha = QString::fromUtf8(f.readLine()).trimmed();
    }
    try {
        if (senha.isEmpty())
            senha = BancoInicial::senhaAleatoria();
        QString arquivo = AppPaths::file(QStringLiteral("Cheques.her"));
        if (QFile::exists(arquivo)) {
            std::fprintf(stderr, "O arquivo \"%s\" já existe e não será substituído.\n", qPrintable(arquivo));
            return 1;
        }
        // the password the program presents first, so that a made file is always usable
        InstallSettings::writeDatabasePassword(senha);
        BancoInicial::criar(arquivo, senha);
        std::printf("Banco de dados criado: %s\n", qPrintable(arquivo));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
