// The interest search on 100,000 cheques: "Localizar" with no filter (list,
// recompute and store, list again), the recompute and store alone, the same
// search again on the same day (nothing to write), and a month of due dates.
//
//   build-rel/bin/bench_pesquisajuro

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/Clock.h"
#include "base/Progresso.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/UnPesquisaJuro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

// Times the interest search of one form that main opens and keeps in g_form, separating its
// listing from its recompute and store. Interest stored by one pass stays in the database, so the
// cases that must write call esquecerJuros, untimed, before each pass. The order of registration
// matters: the repeated search relies on the interest stored by the benchmarks before it, and the
// month search, which clears the whole table but recomputes only its month, comes last.
constexpr int Clientes = 20000;
using bench::Senha;

TFrPesJuro* g_form = nullptr;

// the stored interest forgotten: the next recompute writes every row
void esquecerJuros()
{
    DM->ADOConnection1.exec(QStringLiteral("UPDATE Cheque SET ValorJuro = NULL, ValorMulta = NULL, ValorFinal = NULL"));
}

// Starts from cleared filters, because the same form serves all the benchmarks. With mes false
// nothing is filled in and every cheque is listed.
void filtros(TFrPesJuro& f, bool mes)
{
    bench::limparFiltros(f, {"CbOrigem", "CbSituacao", "CbCliente"});
    if (mes) {
        f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoINI"))->setEditText(QStringLiteral("01/06/2021"));
        f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoFIM"))->setEditText(QStringLiteral("30/06/2021"));
    }
}

// With esquecer true each pass has all its rows to write; with false it meets the interest stored
// earlier. The counters are read after the loop, so gravados tells of the last pass alone and
// shows which of the two cases was measured.
void localizar(benchmark::State& state, bool mes, bool esquecer)
{
    TFrPesJuro& f = *g_form;
    filtros(f, mes);
    for (auto _ : state) {
        if (esquecer) {
            state.PauseTiming();
            esquecerJuros();
            state.ResumeTiming();
        }
        f.BuLocalizarClick();
    }
    state.counters["linhas"] = f.CdListaCheques().rowCount();
    state.counters["gravados"] = f.gravados();
}

void BM_LocalizarTodos(benchmark::State& state)
{
    localizar(state, false, true);
}

// Leaves the stored interest in place. The day does not change between passes either, because main
// fixes the clock.
void BM_LocalizarTodosDeNovo(benchmark::State& state)
{
    localizar(state, false, false);
}

void BM_LocalizarMes(benchmark::State& state)
{
    localizar(state, true, true);
}

void BM_RecalcularTodos(benchmark::State& state)
{
    TFrPesJuro& f = *g_form;
    filtros(f, false);
    for (auto _ : state) {
        state.PauseTiming();
        esquecerJuros();
        // Listed again after the clearing, so the timed recompute starts from rows whose interest
        // is empty. Neither the clearing nor the listing is counted.
        f.ListarCheques();
        state.ResumeTiming();
        f.RecalcularJuros(ProgressoNulo::instancia());
    }
    state.counters["gravados"] = f.gravados();
}

void BM_ListarTodos(benchmark::State& state)
{
    TFrPesJuro& f = *g_form;
    filtros(f, false);
    for (auto _ : state)
        f.ListarCheques();
    state.counters["linhas"] = f.CdListaCheques().rowCount();
}

} // namespace

BENCHMARK(BM_LocalizarTodos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecalcularTodos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListarTodos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LocalizarTodosDeNovo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LocalizarMes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        ScopedClock relogio(QDate(2021, 6, 16), QTime(8, 0));
        QTemporaryDir pasta;
        if (!pasta.isValid())
            return 1;
        std::fprintf(stderr, "preparando o banco (%d cheques)...\n", bench::cheques());
        BancoGrande::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha), Clientes, bench::cheques());
        auto dm = bench::abrirDm();
        AtualizarBd(false);
        // Gives each cheque the same rates, so all of them carry interest data, and spreads the
        // situations from 1 to 4 by id: 6 gives 1 + 2 = 3.
        dm->ADOConnection1.exec(QStringLiteral("UPDATE Cheque SET cod_sit = 1 + id % 4, percJuro = 2, PercMulta = 2, "
                                               "ValorTaxa = 1.5, Operador = 1"));
        dm->ADOConnection1.exec(QStringLiteral("UPDATE Config SET UsarCobranca = 1, CampoJuro = 'Vencimento'"));
        // The settings were changed by a direct statement, so the open query is read again first,
        // and only then are the interest variables updated from it.
        dm->QrConfig.refresh();
        dm->AtualizarVariaveisJuro();
        {
            // The form is asked for by name; if the registry does not know it yet, the class is
            // registered and asked for again. The cast is unchecked, so the name must belong to
            // TFrPesJuro.
            auto* f = static_cast<TFrPesJuro*>(Forms::get(QStringLiteral("TFrPesJuro")));
            if (!f) {
                Forms::registerClass<TFrPesJuro>();
                f = static_cast<TFrPesJuro*>(Forms::get(QStringLiteral("TFrPesJuro")));
            }
            f->show();   // OnShow: combos, filters
            g_form = f;
            benchmark::RunSpecifiedBenchmarks();
            f->hide();
        }
        Forms::destroyAll();
        dm.reset();
        DM = nullptr;
        return 0;
    });
}
