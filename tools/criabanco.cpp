// Makes the first database file of an installation in the program's folder.
//   criabanco [--pasta DIR] [--senha-arquivo FILE]
// With an "Instalacao.cfg" in the folder its password is used (so that earlier
// backups still open); otherwise the password is read from FILE (its first
// line), or made at random, and kept in "Instalacao.cfg" (mode 0600) only.

#include "base/AppPaths.h"
#include "core/BancoInicial.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    AppPaths::initFromArguments(args);

    QString arquivoSenha;
    int i = args.indexOf(QStringLiteral("--senha-arquivo"));
    if (i >= 0) {
        if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
            std::fprintf(stderr, "Falta o arquivo da senha depois de --senha-arquivo.\n");
            return 2;
        }
        arquivoSenha = args[i + 1];
    }
    const BancoInicial::Resultado r = BancoInicial::instalar(i >= 0 ? &arquivoSenha : nullptr);
    std::fprintf(r.status == 0 ? stdout : stderr, "%s\n", qPrintable(r.mensagem));
    return r.status;
}
