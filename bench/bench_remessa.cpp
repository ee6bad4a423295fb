// The custody remittance file of one deposit. Goal: 5,000 cheques in at most
// 0.5 s, built and written to the bank's folder.

#include "portfolio/ArquivoRemessa.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace ArquivoRemessa;

// Times the making of a remittance file for one deposit, first in memory alone and then with the
// writing to a folder. deposito and convenio supply made-up input outside the timed loops, and the
// fixed date Hoje gives each run the same due dates. A refused or unwritten file marks the
// benchmark as failed.
const QDate Hoje(2024, 6, 15);

Convenio convenio()
{
    return {QStringLiteral("748"), 101, QStringLiteral("2"), 12345, QStringLiteral("6"),
            QStringLiteral("Comércio São João Ltda")};
}

QList<ChequeRemessa> deposito(int n)
{
    QList<ChequeRemessa> v;
    v.reserve(n);
    const char* const bancos[] = {"748", "1", "237", "104", "341"};
    for (int i = 0; i < n; ++i) {
        ChequeRemessa c;
        c.idCheque = i + 1;
        c.banco = QString::fromLatin1(bancos[i % 5]);
        c.agencia = QString::number(100 + i % 9000);
        c.conta = QString::number(1000000 + i * 37);
        c.cheque = QString::number(i % 999999 + 1);
        // The product is reduced before 100000 is added, so raw amounts stay between 100000 and
        // 100,099,999. The cast keeps it from overflowing an int if n grows beyond about 271,000.
        c.valor = Currency::fromRaw(100000 + int64_t(i) * 7919 % 100000000);
        // From 1 to 120 days ahead, so no cheque is due on or before the file's date.
        c.vencimento = Hoje.addDays(1 + i % 120);
        c.fComp = QStringLiteral("018");
        c.fTipificacao = QStringLiteral("5");
        // A third of the cheques carry a CPF, a third a CNPJ and the rest neither, so all three
        // cases are exercised.
        if (i % 3 == 0)
            c.cpf = QStringLiteral("123.456.789-09");
        else if (i % 3 == 1)
            c.cnpj = QStringLiteral("12.345.678/0001-90");
        v.push_back(c);
    }
    return v;
}

void BM_GerarArquivo(benchmark::State& state)
{
    const auto cheques = deposito(int(state.range(0)));
    const Convenio conv = convenio();
    for (auto _ : state) {
        auto r = GerarArquivo(conv, cheques, Hoje);
        if (!r.ok())
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(r);
    }
    // Gives cheques per second: the goal of 5,000 in 0.5 s reads as at least 10,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GerarArquivo)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GerarEGravar(benchmark::State& state)
{
    const auto cheques = deposito(int(state.range(0)));
    const Convenio conv = convenio();
    QTemporaryDir dir;
    const QString pasta = dir.path() + QLatin1Char('/');
    for (auto _ : state) {
        const Resultado r = GerarArquivo(conv, cheques, Hoje);
        const Gravacao g = GravarArquivo(pasta, QStringLiteral("748"), Hoje, r.arquivo);
        if (!r.ok() || !g.ok)
            state.SkipWithError("not written");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GerarEGravar)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
