// Runs backup, restore or compaction of the database of a folder over and
// over, telling each round on standard output; a test kills it at a moment
// of its choice.
//   manutencao_filho DIR backup PASTA | restaura ARQUIVO | compacta

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/Progresso.h"
#include "core/ManutencaoBanco.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    AppPaths::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    const char* op = argv[2];
    const QString arg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    Clock::set(QDate(2025, 1, 5));
    TDM dm;
    DM = &dm;
    try {
        dm.DataModuleCreate();
        const QString senha = InstallSettings::databasePassword();
        for (int volta = 1;; ++volta) {
            std::printf("volta %d\n", volta);
            std::fflush(stdout);
            ManutencaoBanco::Resultado r{true, {}, {}};
            if (std::strcmp(op, "backup") == 0) {
                dm.ADOConnection1.close();
                r = ManutencaoBanco::Backup(dm.NomeArquivoBd, senha, arg, Clock::today(), ProgressoNulo::instancia());
            } else if (std::strcmp(op, "restaura") == 0) {
                dm.ArqIni.writeInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 0);
                ManutencaoBanco::Restaura(dm.ADOConnection1, arg, ProgressoNulo::instancia());
                AtualizarBd(true);
            } else {
                dm.ADOConnection1.close();
                r = ManutencaoBanco::Compacta(dm.NomeArquivoBd, senha, ProgressoNulo::instancia());
            }
            if (!r) {
                std::fprintf(stderr, "%s\n", r.motivo.toUtf8().constData());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
