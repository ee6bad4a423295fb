// The cash book over 50,000 movements of 5 registers in 5 years (2020-2024):
// one register for one year, and all registers for all years, each the whole
// road of the window's "Visualizar" (the list, its grid and the four balances).

#include "BenchComum.h"
#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/MovContas.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// One temporary database is built on first use, and the cash-book form is timed against it. The
// main function asks for it before the benchmarks run, so its building is charged to none of them.
// Each benchmark sets the filters through the form's child widgets and repeats only the call it
// measures. They share one form, so a filter that a benchmark doesn't set keeps its last value.
constexpr int Movimentos = 50000;
using bench::Senha;

// The folder is declared first and so destroyed last, after the data module that uses the database
// inside it.
struct Banco {
    QTemporaryDir pasta;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrMovContas> livro;

    Banco()
    {
        BancoInicial::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha));
        dm = bench::abrirDm();
        AtualizarBd(false);
        Indices::CriarIndices();
        WriteTransaction t;
        Query q;
        bench::criarCaixas(q);
        bench::criarMovimentosCaixa(q, Movimentos);
        t.commit();
        // Run after the commit, so the planner's statistics describe the filled tables and not the
        // empty ones.
        Query a(QStringLiteral("ANALYZE"));
        a.exec();
        livro = std::make_unique<TFrMovContas>();
        livro->ListaCaixas();
    }
    ~Banco()
    {
        // The form goes before the data module it reads from, and the global pointer is cleared so
        // that it names no destroyed object.
        livro.reset();
        dm.reset();
        DM = nullptr;
    }
};

Banco& banco()
{
    static Banco b;
    return b;
}

void visualizar(benchmark::State& state, const char* caixa, const QDate& ini, const QDate& fim)
{
    TFrMovContas& f = *banco().livro;
    f.findChild<ValueCombo*>(QStringLiteral("CbCaixa"))->setValue(QString::fromLatin1(caixa));
    f.findChild<QDateEdit*>(QStringLiteral("DtIni"))->setDate(ini);
    f.findChild<QDateEdit*>(QStringLiteral("DtFim"))->setDate(fim);
    // The filters are already set, so the loop times the listing alone.
    for (auto _ : state) {
        f.ListarMovimentos();
        benchmark::DoNotOptimize(f.ppLbSaldoFinal);
    }
    // Read after the loop; a count of 0 would show that the filter matched nothing and the time
    // means little.
    state.counters["linhas"] = f.CdLista.rowCount();
}

void BM_UmCaixaUmAno(benchmark::State& state)
{
    visualizar(state, "3", QDate(2022, 1, 1), QDate(2022, 12, 31));
}
BENCHMARK(BM_UmCaixaUmAno)->Unit(benchmark::kMillisecond);

void BM_TodosOsCaixasTodosOsAnos(benchmark::State& state)
{
    visualizar(state, "0", QDate(2020, 1, 1), QDate(2024, 12, 31));
}
BENCHMARK(BM_TodosOsCaixasTodosOsAnos)->Unit(benchmark::kMillisecond);

// The balance before the period alone, over four years of movements.
void BM_SaldoAnteriorTodos(benchmark::State& state)
{
    TFrMovContas& f = *banco().livro;
    f.findChild<ValueCombo*>(QStringLiteral("CbCaixa"))->setValue(QStringLiteral("0"));
    f.findChild<QDateEdit*>(QStringLiteral("DtIni"))->setDate(QDate(2024, 1, 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.CalcularSaldoAnterior());
}
BENCHMARK(BM_SaldoAnteriorTodos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        banco();
        return bench::rodarTodos();
    });
}
