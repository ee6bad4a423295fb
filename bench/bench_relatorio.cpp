// The spreadsheet export and the PDF of a grouped report over 50,000 rows.
// Peak memory: /usr/bin/time -v build/bin/bench_relatorio --benchmark_filter=<name>

#include "BenchComum.h"
#include "RelatorioAgrupado.h"
#include "base/XlsxExport.h"
#include "base/db/MemTable.h"
#include "base/report/Report.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using RelatorioAgrupado::Rows;
using RelatorioAgrupado::cheques;

// Times two ways of writing one shared in-memory table to disk, as a spreadsheet and as a grouped
// PDF, with no database involved. The table is obtained before the loop, so filling it is not
// measured. Each pass writes the same temporary file again, and its size is read after the last
// one.
void BM_ExportXlsx(benchmark::State& state)
{
    MemTable& t = cheques();
    MemTableRows rows(t);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        XlsxExport::write(rows, file);
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = Rows;
    state.counters["bytes"] = double(QFile(file).size());
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GroupedReportPdf(benchmark::State& state)
{
    MemTable& t = cheques();
    report::Report r;
    // The report is laid out once; the loop repeats only the rendering, so the time holds no
    // layout set-up.
    RelatorioAgrupado::montar(r, t);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
    for (auto _ : state) {
        r.renderToPdf(file);
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = Rows;
    state.counters["pages"] = r.pageCount();
    state.counters["bytes"] = double(QFile(file).size());
}
BENCHMARK(BM_GroupedReportPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // No function is passed because there is no database or form to prepare first.
    return bench::executar(argc, argv);
}
