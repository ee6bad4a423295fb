// The people list and the client register over 20,000 persons (and 100,000
// cheques): "Localizar" with an empty filter and with "silva" (one person in
// ten has it in his name), each filling the list and its grid; and in the
// register the code proposal (greatest code) and the load of one person.
//
//   build-rel/bin/bench_clientes

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/db/Query.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnCliente.h"
#include "core/UnDm.h"
#include "core/UnListarPessoas.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// The database is generated once with all its persons and cheques, and the handlers of the list
// and of the register are then timed on it. Each benchmark creates its own form, shows it, calls
// the handler directly in the loop and hides it at the end. All of them depend on the data module
// that the preparation leaves in a global.
constexpr int Clientes = 20000;
using bench::Senha;

std::unique_ptr<TDM> g_dm;

void prepara(QTemporaryDir& pasta)
{
    const QString arquivo = bench::prepararPasta(pasta.path());
    BancoGrande::criar(arquivo, QString::fromLatin1(Senha), Clientes, bench::cheques());
    g_dm = bench::abrirDm();
    AtualizarBd(false);
    // Codes 10, 20, 30 and so on are renamed, as in "Maria 10 da Silva". The filter is written
    // "silva", so these rows count only if the search ignores case.
    Query q(QStringLiteral("UPDATE Cliente SET nome = 'Maria ' || cod_cli || ' da Silva' WHERE cod_cli % 10 = 0"));
    q.exec();
}

void BM_Localizar(benchmark::State& state, const char* filtro)
{
    TFrListaPessoas f;
    f.show();
    f.findChild<QLineEdit*>(QStringLiteral("EdDescricao"))->setText(QString::fromUtf8(filtro));
    for (auto _ : state) {
        f.BuLocalizarClick();
        benchmark::DoNotOptimize(f.CdLista.rowCount());
    }
    state.counters["linhas"] = f.CdLista.rowCount();
    f.hide();
}

void BM_ProporCodigo(benchmark::State& state)
{
    TFrCliente f;
    f.show();
    auto* cod = f.findChild<QLineEdit*>(QStringLiteral("EdCod"));
    for (auto _ : state) {
        // The handler is called directly, so no focus change is needed. The field isn't cleared
        // between passes.
        f.EdCodEnter();
        benchmark::DoNotOptimize(cod->text());
    }
    state.counters["codigo"] = cod->text().toInt();
    f.hide();
}

void BM_CarregarPessoa(benchmark::State& state)
{
    TFrCliente f;
    f.show();
    auto* cod = f.findChild<QLineEdit*>(QStringLiteral("EdCod"));
    auto* nome = f.findChild<QLineEdit*>(QStringLiteral("EdNome"));
    int i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 20,000, so the codes jump about and none repeats within
        // 20,000 passes: 1, 7920, 15839, 3758. Adding 1 keeps them in 1 to 20,000.
        cod->setText(QString::number(1 + (i++ * 7919) % Clientes));
        f.EdCodExit();
        benchmark::DoNotOptimize(nome->text());
    }
    f.hide();
}

} // namespace

BENCHMARK_CAPTURE(BM_Localizar, vazio, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Localizar, silva, "silva")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProporCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarregarPessoa)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        ScopedClock relogio(QDate(2021, 6, 16), QTime(8, 0));
        RegistrarForms();
        QTemporaryDir pasta;
        if (!pasta.isValid())
            return 1;
        std::fprintf(stderr, "preparando o banco (%d pessoas, %d cheques)...\n", Clientes, bench::cheques());
        prepara(pasta);
        benchmark::RunSpecifiedBenchmarks();
        // This global would outlive the local folder, so it is released here, before the folder is
        // removed with the database in it.
        g_dm.reset();
        DM = nullptr;
        return 0;
    });
}
