// Interest, fine and fee of a cheque: the rule the interest search runs on
// every cheque it lists. Goal: at least 1,000,000 computations per second.

#include "portfolio/CalculoJuro.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Times the interest rule alone, with inputs built outside the timed loops. One benchmark walks in
// a circle over 4,096 varied entries, so the input keeps changing; the other repeats a single
// overdue cheque. Both count one item per call, which gives the rate per second.
std::vector<CalculoJuro::Entrada> carteira(int n)
{
    std::vector<CalculoJuro::Entrada> v;
    v.reserve(n);
    const QDate hoje(2024, 6, 15);
    const char* const campos[] = {"Vencimento", "Emissao", "VencimentoHoje"};
    for (int i = 0; i < n; ++i) {
        CalculoJuro::Entrada e;
        // Issued 0 to 399 days back and due 1 to 120 days later, so overdue and undue cheques both
        // occur: i = 0 falls due tomorrow, i = 399 fell due 359 days ago.
        e.emissao = hoje.addDays(-(i % 400));
        e.vencimento = e.emissao.addDays(1 + i % 120);
        e.valor = Currency::fromRaw(100000 + int64_t(i) * 7919 % 1000000000);
        // The strides 7, 5 and 3 mix zero and non-zero rates; at i = 0 all three are zero.
        e.percJuro = Currency::fromRaw(i % 7 == 0 ? 0 : 10000 + i % 50000);
        e.percMulta = Currency::fromRaw(i % 5 == 0 ? 0 : 20000);
        e.valorTaxa = Currency::fromRaw(i % 3 == 0 ? 0 : 35000);
        e.operador = i % 4 == 0 ? -1 : 1;
        e.campoJuro = QString::fromLatin1(campos[i % 3]);
        e.hoje = hoje;
        e.padroes = {Currency(5), Currency(2), Currency::fromRaw(35000)};
        v.push_back(e);
    }
    return v;
}

void BM_CalcularJuro(benchmark::State& state)
{
    const auto entradas = carteira(4096);
    size_t i = 0;
    for (auto _ : state) {
        auto r = CalculoJuro::CalcularJuro(entradas[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % entradas.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcularJuro);

// every call takes the whole road: defaults, interest, fine and both texts
void BM_CalcularJuroCompleto(benchmark::State& state)
{
    CalculoJuro::Entrada e;
    e.emissao = QDate(2024, 3, 1);
    // Due 39 days before e.hoje.
    e.vencimento = QDate(2024, 4, 1);
    e.valor = Currency(1000);
    e.operador = 1;
    e.campoJuro = QStringLiteral("Vencimento");
    e.hoje = QDate(2024, 5, 10);
    e.padroes = {Currency(5), Currency(2), Currency::fromRaw(35000)};
    for (auto _ : state) {
        auto r = CalculoJuro::CalcularJuro(e);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcularJuroCompleto);

} // namespace

BENCHMARK_MAIN();
