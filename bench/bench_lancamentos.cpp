// The payables on 50,000 entries: a search of one month and of every entry
// (grid and totals filled), 1,000 entries set paid at once, and the 360
// instalments of one entry written.
//
//   build-rel/bin/bench_lancamentos

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/ParcelasLancamento.h"
#include "cashbook/UnPesquisaLancamentos.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::Senha;

// Measures the payables searches through one form that main opens once and shares through g_form,
// and the writes through the ParcelasLancamento service. Since the form is shared, roda clears its
// filters before it sets new ones. The two write benchmarks clear away their work with the clock
// paused. main seeds the table first and tears down the forms before the data module.
constexpr int Clientes = 2000;
constexpr int Lancamentos = 50000;

// Borrowed from the Forms registry: main sets it before the benchmarks run, and roda uses it
// without a null check.
TFrPesLancamentos* g_form = nullptr;

void limpa(TFrPesLancamentos& f)
{
    bench::limparFiltros(f, {"CbOrigem", "CbSituacao", "CbCliente", "CbForma"});
}

// Filters are set once, ahead of the loop, so just the listing is timed. linhas keeps the last row
// count, a quick sign that the filter took.
void roda(benchmark::State& state, const std::function<void(TFrPesLancamentos&)>& filtros)
{
    TFrPesLancamentos& f = *g_form;
    limpa(f);
    filtros(f);
    int linhas = 0;
    for (auto _ : state) {
        f.ListarLancamentos();
        linhas = f.CdListaLanc().rowCount();
    }
    state.counters["linhas"] = linhas;
}

// due in June 2021, every paid state
void BM_PesquisaMes(benchmark::State& state)
{
    // The seeded due dates cycle through 1,461 days from 2019-06-01, and June 2021 is days 731 to
    // 760 of that cycle. 50,000 entries reach those days 34 times, so 34 x 30 = 1,020 seeded
    // entries fall due in the month.
    roda(state, [](TFrPesLancamentos& f) {
        f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoINI"))->setEditText(QStringLiteral("01/06/2021"));
        f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoFIM"))->setEditText(QStringLiteral("30/06/2021"));
    });
}

void BM_PesquisaTodos(benchmark::State& state)
{
    roda(state, [](TFrPesLancamentos&) {});
}

void BM_Marcar1000Pagos(benchmark::State& state)
{
    QList<int> ids;
    // Ids 7, 14 and so on up to 7000. The undo below picks the same ones by % 7 and the upper
    // limit, so both must change together.
    for (int i = 1; i <= 1000; ++i)
        ids << i * 7;
    const QDateTime quando = Clock::now();
    int n = 0;
    for (auto _ : state) {
        n = ParcelasLancamento::marcarPago(ids, true, quando);
        state.PauseTiming();
        DM->ADOConnection1.exec(QStringLiteral("UPDATE LANCAMENTOS SET IN_PAGO = 'N', DT_PAGAMENTO = NULL "
                                               "WHERE ID_LANCAMENTO % 7 = 0 AND ID_LANCAMENTO <= 7000"));
        state.ResumeTiming();
    }
    state.counters["atualizados"] = n;
}

void BM_Gerar360Parcelas(benchmark::State& state)
{
    // Due on the 31st, a day many months lack, so monthly steps run into short months.
    DM->ADOConnection1.exec(QStringLiteral(
        "INSERT INTO LANCAMENTOS (DT_VENCIMENTO, IN_PAGO, VALOR, ID_PGTO, COD_CLI, NR_PARCELA, NR_PARCELAS, "
        "NRO_DOCUMENTO, DS_LANCAMENTO, Banco, Agencia, Conta, Cheque) VALUES ('2021-01-31 00:00:00', 'N', 99.9, 3, 1, "
        "1, 360, '000001', 'Financiamento', '001', '12', '34', '000001')"));
    // The row just inserted has the highest id.
    Query q(QStringLiteral("SELECT max(ID_LANCAMENTO) FROM LANCAMENTOS"));
    q.open();
    const int id = q.field(0).asInteger();
    int n = 0;
    for (auto _ : state) {
        WriteTransaction t;
        n = ParcelasLancamento::gerar(t, id, id, ParcelasLancamento::Periodo::Mensal, 1);
        t.commit();
        state.PauseTiming();
        // Removes the lot just written, found by the id handed to gerar, so the table does not
        // grow from one iteration to the next.
        DM->ADOConnection1.exec(QStringLiteral("DELETE FROM LANCAMENTOS WHERE ID_LOTE = %1").arg(id));
        state.ResumeTiming();
    }
    state.counters["parcelas"] = n;
}

// Benchmarks run in the order registered: the searches come first, before the writes touch the
// table.
BENCHMARK(BM_PesquisaMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaTodos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Marcar1000Pagos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gerar360Parcelas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        ScopedClock relogio(QDate(2021, 6, 16), QTime(8, 0));
        QTemporaryDir pasta;
        if (!pasta.isValid())
            return 1;
        std::fprintf(stderr, "preparando o banco (%d lançamentos)...\n", Lancamentos);
        BancoGrande::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha), Clientes, 0);
        auto dm = bench::abrirDm();
        AtualizarBd(false);
        // 50,000 entries over four years of due dates, one in three paid, suppliers spread
        dm->ADOConnection1.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO LANCAMENTOS (DT_VENCIMENTO, DT_PAGAMENTO, IN_PAGO, VALOR, ID_PGTO, COD_CLI, NR_PARCELA, "
            "NR_PARCELAS, NRO_DOCUMENTO, DS_LANCAMENTO, DT_CADASTRO) "
            "SELECT date('2019-06-01', '+' || (i % 1461) || ' days') || ' 00:00:00', "
            "IIf(i % 3 = 0, date('2019-06-01', '+' || (i % 1461) || ' days') || ' 10:00:00', NULL), "
            "IIf(i % 3 = 0, 'S', 'N'), round((i % 9973) * 1.37, 2), 1 + i % 5, 1 + i % %2, 1, 1, 'DOC' || i, "
            "'Despesa ' || i, '2019-05-01 10:00:00' FROM n")
                                    .arg(Lancamentos)
                                    .arg(Clientes));
        {
            auto* f = static_cast<TFrPesLancamentos*>(Forms::get(QStringLiteral("TFrPesLancamentos")));
            // The class is registered here if the registry does not give the form, which is then
            // asked for again.
            if (!f) {
                Forms::registerClass<TFrPesLancamentos>();
                f = static_cast<TFrPesLancamentos*>(Forms::get(QStringLiteral("TFrPesLancamentos")));
            }
            f->show();
            g_form = f;
            benchmark::RunSpecifiedBenchmarks();
            f->hide();
        }
        // Forms go first, while the data module they query is still open; g_form is not used after
        // this.
        Forms::destroyAll();
        dm.reset();
        DM = nullptr;
        return 0;
    });
}
