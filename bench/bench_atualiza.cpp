// A full run of the schema steps, from the base tables to the last step, on a
// first database that already holds 100,000 cheques and 20,000 clients.

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Clientes = 20000;
using bench::Senha;

// The base tables with their rows, made once.
void criaModelo(const QString& arquivo)
{
    BancoGrande::criar(arquivo, QString::fromLatin1(Senha), Clientes, bench::cheques());
}

// Only AtualizarBd runs with the clock on. The steps change the database, so each pass starts from
// a new copy of the template.
void BM_AtualizaBancoCompleto(benchmark::State& state)
{
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        state.SkipWithError("sem pasta temporária");
        return;
    }
    AppPaths::setProgramFolder(pasta.path());
    InstallSettings::writeDatabasePassword(QString::fromLatin1(Senha));
    const QString modelo = QDir(pasta.path()).filePath(QStringLiteral("modelo.her"));
    const QString banco = AppPaths::file(QStringLiteral("Cheques.her"));
    const QString ini = AppPaths::file(QStringLiteral("ArqIni.ini"));
    criaModelo(modelo);

    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite, so the old database has to go first. The ini file holds
        // the step number checked below; left in place, it would still show the previous pass's
        // 108.
        QFile::remove(banco);
        QFile::remove(ini);
        QFile::copy(modelo, banco);
        auto dm = bench::abrirDm();
        state.ResumeTiming();

        AtualizarBd(false);

        state.PauseTiming();
        // The default 0 makes a missing file or entry count as a failure too.
        if (IniFile(ini).readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 0) != 108)
            state.SkipWithError("a atualização não chegou ao passo 108");
        // Destroyed before the next pass removes the file; DM does not own the module and would be
        // left dangling.
        dm.reset();
        DM = nullptr;
        state.ResumeTiming();
    }
}

} // namespace

// A fixed count, because the untimed copying would make a count chosen by the library costly.
BENCHMARK(BM_AtualizaBancoCompleto)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::executar<QCoreApplication>(argc, argv);
}
