// Start-up on a database of 100,000 cheques beside start-up on an empty one
// (the ratio is printed at the end):
// the data module opens the file, the main window's creation checks the schema
// steps (already at the last one) and the indexes, and its first showing counts
// the cheques due today. Also the count of the cheques due today alone, the
// statement of before (DateValue on every row) beside the one of now (a range
// on the stored due date).
//
//   build-rel/bin/bench_inicio

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/db/Query.h"
#include "core/Indices.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "core/UnMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int Clientes = 20000;
using bench::Senha;
const QDate Hoje(2021, 6, 16);   // 134 cheques of the big file are due on it

struct Banco {
    QTemporaryDir pasta;
    QString nome;
};

Banco* g_vazio = nullptr;
Banco* g_grande = nullptr;

// A program folder with its database brought up to the last step, indexes included.
void prepara(Banco& b, int cheques)
{
    const QString arquivo = bench::prepararPasta(b.pasta.path());
    if (cheques > 0)
        BancoGrande::criar(arquivo, QString::fromLatin1(Senha), Clientes, cheques);
    else
        BancoInicial::criar(arquivo, QString::fromLatin1(Senha));
    auto dm = bench::abrirDm();
    AtualizarBd(false);
    dm.reset();
    DM = nullptr;
}

// Start-up as the program runs it, up to the count of the cheques due today.
void BM_Inicio(benchmark::State& state, Banco** banco)
{
    AppPaths::setProgramFolder((*banco)->pasta.path());
    for (auto _ : state) {
        auto dm = bench::abrirDm();
        {
            TFrMenu menu;   // its creation: the schema steps and the indexes
            menu.listaChequeDia();
            benchmark::DoNotOptimize(menu.acao(QStringLiteral("RelChequeDia"))->text());
        }
        dm.reset();
        DM = nullptr;
    }
}

// Once per file: making every index on the big file (the first start after this version).
void BM_CriarIndicesDoZero(benchmark::State& state)
{
    AppPaths::setProgramFolder(g_grande->pasta.path());
    auto dm = bench::abrirDm();
    for (auto _ : state) {
        state.PauseTiming();
        Query nomes(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND substr(name, 1, 3) = 'IX_'"),
                    &dm->ADOConnection1);
        nomes.open();
        for (; !nomes.eof(); nomes.next())
            dm->ADOConnection1.exec(QStringLiteral("DROP INDEX \"%1\"").arg(nomes.field(0).asString()));
        state.ResumeTiming();
        Indices::CriarIndices(&dm->ADOConnection1);
    }
    dm.reset();
    DM = nullptr;
}

const char* const ContagemAntiga = " SELECT Count(Cheque.id) AS Qtd, Sum(Cheque.Valor) AS Valor FROM Cheque "
                                   " WHERE DateValue(Cheque.Vencimento) = :Dt ";

// The same start-up with the count of before (DateValue on every row), for the ratio of before.
void BM_InicioAntes(benchmark::State& state, Banco** banco)
{
    AppPaths::setProgramFolder((*banco)->pasta.path());
    for (auto _ : state) {
        auto dm = bench::abrirDm();
        {
            TFrMenu menu;
            Query q(QString::fromLatin1(ContagemAntiga), &dm->ADOConnection1);
            q.setParam(QStringLiteral("Dt"), Clock::today());
            q.open();
            benchmark::DoNotOptimize(q.field(QStringLiteral("Qtd")).asInteger());
        }
        dm.reset();
        DM = nullptr;
    }
}

// The parts of it: the data module opening the file (the password check included) ...
void BM_Abertura(benchmark::State& state, Banco** banco)
{
    AppPaths::setProgramFolder((*banco)->pasta.path());
    for (auto _ : state) {
        auto dm = bench::abrirDm();
        dm.reset();
        DM = nullptr;
    }
}

// ... and the steps check with the indexes.
void BM_AtualizarBd(benchmark::State& state, Banco** banco)
{
    AppPaths::setProgramFolder((*banco)->pasta.path());
    auto dm = bench::abrirDm();
    for (auto _ : state)
        AtualizarBd(false);
    dm.reset();
    DM = nullptr;
}

// The count of the cheques due today on the big file: before and now.
void BM_ChequesDoDia(benchmark::State& state, bool antiga)
{
    AppPaths::setProgramFolder(g_grande->pasta.path());
    auto dm = bench::abrirDm();
    std::unique_ptr<TFrMenu> menu;
    if (!antiga)
        menu = std::make_unique<TFrMenu>();
    int qtd = 0;
    for (auto _ : state) {
        if (antiga) {
            Query q(QString::fromLatin1(ContagemAntiga), &dm->ADOConnection1);
            q.setParam(QStringLiteral("Dt"), Hoje);
            q.open();
            qtd = q.field(QStringLiteral("Qtd")).asInteger();
        } else {
            menu->listaChequeDia();
            qtd = menu->acao(QStringLiteral("RelChequeDia"))->text().section(QLatin1Char('\r'), 1).section(QLatin1Char(' '), 0, 0).toInt();
        }
    }
    state.counters["cheques"] = qtd;
    menu.reset();
    dm.reset();
    DM = nullptr;
}

// Keeps the mean time of every run to print the ratios at the end.
class Relator : public benchmark::ConsoleReporter {
public:
    Relator() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                tempos[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    r.GetAdjustedRealTime();
    }
    std::map<std::string, double> tempos;
};

} // namespace

BENCHMARK_CAPTURE(BM_Inicio, vazio, &g_vazio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Inicio, grande, &g_grande)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_InicioAntes, vazio, &g_vazio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_InicioAntes, grande, &g_grande)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Abertura, vazio, &g_vazio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Abertura, grande, &g_grande)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_AtualizarBd, vazio, &g_vazio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtualizarBd, grande, &g_grande)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriarIndicesDoZero)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ChequesDoDia, antiga_DateValue, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChequesDoDia, nova_intervalo, false)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        ScopedClock relogio(Hoje, QTime(8, 0));
        RegistrarForms();
        Banco vazio, grande;
        if (!vazio.pasta.isValid() || !grande.pasta.isValid())
            return 1;
        std::fprintf(stderr, "preparando os bancos (%d cheques)...\n", bench::cheques());
        prepara(vazio, 0);
        prepara(grande, bench::cheques());
        g_vazio = &vazio;
        g_grande = &grande;
        {
            // the first window of the process loads fonts and styles once: not part of either start-up
            AppPaths::setProgramFolder(vazio.pasta.path());
            auto dm = bench::abrirDm();
            TFrMenu aquecimento;
            DM = nullptr;
        }

        Relator relator;
        benchmark::RunSpecifiedBenchmarks(&relator);
        auto razao = [&](const char* a, const char* b) {
            auto ia = relator.tempos.find(a), ib = relator.tempos.find(b);
            if (ia != relator.tempos.end() && ib != relator.tempos.end() && ib->second > 0)
                std::printf("%-45s %.2fx\n", (std::string(a) + " / " + b).c_str(), ia->second / ib->second);
        };
        std::printf("\n");
        razao("BM_Inicio/grande", "BM_Inicio/vazio");
        razao("BM_InicioAntes/grande", "BM_InicioAntes/vazio");
        razao("BM_ChequesDoDia/antiga_DateValue", "BM_ChequesDoDia/nova_intervalo");
        return 0;
    });
}
