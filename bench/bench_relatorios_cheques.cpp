// The cheque reports and the charts over 100,000 cheques (10,000 clients).
// Goals: a month by date (~2,000 rows), query and PDF <= 0.4 s; 50,000 rows
// grouped to PDF <= 1.1 x the yardstick grouped report of the same run; the
// three chart queries over every cheque <= 150 ms together, their redraw
// <= 100 ms; the cheques due today prepared (query, no page) <= 50 ms.

#include "BancoMovimentado.h"
#include "BenchComum.h"
#include "RelatorioAgrupado.h"
#include "base/report/ReportOutput.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/ValueCombo.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/DadosGrafico.h"
#include "portfolio/UnGrafico.h"
#include "portfolio/UnRelCheques.h"

#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// the reports go into a PDF (or nowhere, to time what comes before the pages)
class ParaPdf : public report::OutputService {
public:
    // Preview and print both end in saida, so whichever way a report is sent it is handled alike
    // and no window opens.
    void preview(report::Report& r) override { saida(r); }
    void print(report::Report& r) override { saida(r); }
    // A switch shared by all the benchmarks. Each one that calls ListarCheques sets it first,
    // since the previous one may have left it the other way.
    bool paginas = true;
    int ultimas = 0;

private:
    void saida(report::Report& r)
    {
        // Returning here leaves the caller with the query run and the report prepared but no page
        // made. ultimas then still holds the count of an earlier report.
        if (!paginas)
            return;
        r.renderToPdf(dir_.filePath(QStringLiteral("r.pdf")));
        ultimas = r.pageCount();
    }
    QTemporaryDir dir_;
};

// These three point to locals of main and are valid only while the benchmarks run. Inside ParaPdf
// the name saida means the method, not this pointer.
ParaPdf* saida = nullptr;
TFrRelCheques* relatorio = nullptr;
TFrGrafico* graficos = nullptr;

// Gives midnight at the start of the day, so a range's upper end is passed as 00:00 of its last
// day.
QDateTime dia(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

void BM_MesPorDataPdf(benchmark::State& state)
{
    saida->paginas = true;
    for (auto _ : state)
        relatorio->ListarCheques(false, dia(QDate(2023, 6, 1)), dia(QDate(2023, 6, 15)));
    state.counters["rows"] = DM->QrRelCheque.recordCount();
    state.counters["pages"] = saida->ultimas;
}
BENCHMARK(BM_MesPorDataPdf)->Unit(benchmark::kMillisecond);

void BM_ChequesDoDiaPreparados(benchmark::State& state)
{
    // With pages off, the loop measures only what comes before rendering. Both ends of the range
    // are the same day.
    saida->paginas = false;
    for (auto _ : state)
        relatorio->ListarCheques(false, dia(QDate(2023, 6, 10)), dia(QDate(2023, 6, 10)));
    state.counters["rows"] = DM->QrRelCheque.recordCount();
}
BENCHMARK(BM_ChequesDoDiaPreparados)->Unit(benchmark::kMillisecond);

// The range of 370 days, counting both ends, is what brings the report to about 50,000 rows. The
// time includes the query as well as the pages.
void BM_Agrupado50000Pdf(benchmark::State& state)
{
    saida->paginas = true;
    for (auto _ : state)
        relatorio->ListarCheques(false, dia(QDate(2023, 3, 1)), dia(QDate(2024, 3, 4)));
    state.counters["rows"] = DM->QrRelCheque.recordCount();
    state.counters["pages"] = saida->ultimas;
}
BENCHMARK(BM_Agrupado50000Pdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Agrupado50000SoPdf(benchmark::State& state)
{
    saida->paginas = true;
    // One full listing, untimed, loads the rows and prepares the report. The loop then renders
    // that same report again without going back to the database.
    relatorio->ListarCheques(false, dia(QDate(2023, 3, 1)), dia(QDate(2024, 3, 4)));
    QTemporaryDir dir;
    for (auto _ : state)
        relatorio->ppReport1().renderToPdf(dir.filePath(QStringLiteral("r.pdf")));
    state.counters["rows"] = DM->QrRelCheque.recordCount();
    state.SetLabel("the pages alone, the rows already read");
}
BENCHMARK(BM_Agrupado50000SoPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// the yardstick: bench_relatorio's grouped report over its 50,000 rows
void BM_ReferenciaAgrupado50000Pdf(benchmark::State& state)
{
    // Runs here as well so that the comparison uses figures from the same process and machine. The
    // table and the layout are made before the timing.
    MemTable& t = RelatorioAgrupado::cheques();
    report::Report r;
    RelatorioAgrupado::montar(r, t);
    QTemporaryDir dir;
    for (auto _ : state)
        r.renderToPdf(dir.filePath(QStringLiteral("r.pdf")));
    state.counters["rows"] = RelatorioAgrupado::Rows;
    state.counters["pages"] = r.pageCount();
}
BENCHMARK(BM_ReferenciaAgrupado50000Pdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GraficosTodosOsCheques(benchmark::State& state)
{
    // The situations are loaded and the option is chosen before the loop, so only the three
    // listings are timed.
    graficos->MostrarSitucoes();   // "Todos"
    graficos->findChild<ValueCombo*>(QStringLiteral("CbOpcao"))->setValue(QStringLiteral("1"));
    for (auto _ : state) {
        graficos->ListarSituacao();
        graficos->ListarMeses();
        graficos->ListarMesesQtd();
    }
    state.counters["meses"] = double(graficos->barras(TFrGrafico::MesValores).size());
    state.counters["situacoes"] = double(graficos->barras(TFrGrafico::Situacao).size());
    state.SetLabel("the three queries and the bars made");
}
BENCHMARK(BM_GraficosTodosOsCheques)->Unit(benchmark::kMillisecond);

// where the time of the three goes: each statement alone, without the bars
void BM_GraficoConsulta(benchmark::State& state)
{
    // The range of situations is read once, untimed. Only the two monthly statements use it.
    const auto f = DadosGrafico::faixaSituacoes(DM->QrAux);
    Query q(&DM->ADOConnection1);
    for (auto _ : state) {
        // The argument picks the statement: 0 groups by situation, 1 gives amounts per month and 2
        // gives counts per month. The same query object is used for all passes, so the counter
        // shows the rows of the last one.
        if (state.range(0) == 0)
            DadosGrafico::porSituacao(q, std::nullopt);
        else
            DadosGrafico::porMes(q, state.range(0) == 1 ? DadosGrafico::Total::Valores : DadosGrafico::Total::Quantidade,
                                 std::nullopt, f.menos1, f.maior);
    }
    state.counters["rows"] = q.recordCount();
    state.SetLabel(state.range(0) == 0 ? "per situation" : state.range(0) == 1 ? "amount per month" : "count per month");
}
BENCHMARK(BM_GraficoConsulta)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GraficosRedesenho(benchmark::State& state)
{
    // A fixed size keeps the painted area equal between runs. The charts paint whatever bars they
    // hold at that moment, so the listing benchmark registered earlier matters to the result.
    graficos->resize(900, 600);
    for (auto _ : state)
        for (auto q : {TFrGrafico::Situacao, TFrGrafico::MesValores, TFrGrafico::MesQtd})
            benchmark::DoNotOptimize(graficos->grafico(q)->grab());
    state.SetLabel("the three charts painted");
}
BENCHMARK(BM_GraficosRedesenho)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        QTemporaryDir dir;
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        bench::Respostas respostas;
        Dialogs::install(&respostas);
        auto dm = bench::abrirDm();
        AtualizaBanco(0);
        BancoMovimentado::preenche(DM->ADOConnection1, BancoMovimentado::Tamanho{});
        Indices::CriarIndices(&DM->ADOConnection1);
        // Declared outside the inner block, so it outlives the forms that send their reports to
        // it.
        ParaPdf pdf;
        saida = &pdf;
        report::installOutput(&pdf);
        {
            // Both forms are locals of this block and are destroyed at its end, before the output
            // service is removed and while dm is still open.
            TFrRelCheques r;
            TFrGrafico g;
            relatorio = &r;
            graficos = &g;
            benchmark::RunSpecifiedBenchmarks();
            relatorio = nullptr;
            graficos = nullptr;
        }
        // The service is uninstalled before pdf goes out of scope, so the report code keeps no
        // pointer to it.
        report::installOutput(nullptr);
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
