// Makes the up-to-date template database of the tests: banco_modelo <file>.
// CTest runs it once per build, before the tests that copy it.

#include "BancoAtualizado.h"
#include "base/ui/Application.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: banco_modelo <arquivo>\n");
        return 2;
    }
    TestEnv::useMemoryTempDir();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    try {
        criaBancoAtualizado(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "banco_modelo: %s\n", e.what());
        return 1;
    }
    return 0;
}
