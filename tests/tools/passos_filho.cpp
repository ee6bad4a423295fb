// Runs the schema steps on the database of a folder, telling each step on
// standard output before it begins; a test kills it at a moment of its choice.
//   passos_filho DIR

#include "base/AppPaths.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppPaths::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    TDM dm;
    DM = &dm;
    try {
        dm.DataModuleCreate();
        ObservaPassos([](int numero, MomentoPasso momento) {
            std::printf("%d %s\n", numero, momento == MomentoPasso::Antes ? "antes" : "meio");
            std::fflush(stdout);
        });
        AtualizarBd(false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("fim\n");
    return 0;
}
