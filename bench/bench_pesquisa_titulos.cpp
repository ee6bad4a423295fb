// The title search and the joint search of cheques and titles on 100,000
// cheques and 50,000 titles, the list and its grids filled. Goals (Release):
//   titles due in one month <= 60 ms; all 50,000 titles <= 500 ms;
//   joint search over one month <= 120 ms; joint "%silva%" <= 150 ms;
//   all 150,000 rows <= 1.5 s;
//   the month searches within 3x of their bare statement stepped in the same run (_SQL).
//
//   build-rel/bin/bench_pesquisa_titulos

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/ui/FormRegistry.h"
#include "base/db/MemTable.h"
#include "base/ui/MaskEdit.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/UnPesquisaChequeTitulos.h"
#include "portfolio/UnPesquisaTitulos.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Compares two search forms with the bare SQL they produce, on one database filled in main. A
// benchmark picks a form, a filter function and the form's list method, and hands them to roda,
// which times the form, or to rodaSql, which times only the stepping of its statement in SQLite.
// Both helpers clear the form's filters first, because the two forms stay open for the whole run
// and would otherwise keep the previous benchmark's filter. The counter linhas lets the two
// results be checked against each other.
constexpr int Clientes = 20000;
constexpr int Cheques = 100000;
constexpr int Titulos = 50000;

// Both pointers are set in main before the benchmarks run, and must not be used after
// Forms::destroyAll.
TFrPesTitulo* g_titulos = nullptr;
TFrPesChequeTitulos* g_conjunta = nullptr;

// Fills in June 2021 as the user would type it, day first. rodaSql writes the same two dates as
// SQL literals, so a change of month has to be made in both places.
void filtroMes(QWidget& f)
{
    f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoINI"))->setEditText(QStringLiteral("01/06/2021"));
    f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoFIM"))->setEditText(QStringLiteral("30/06/2021"));
}

// The list method and the table accessor come in as member pointers, since each form has its own
// names for them. The filters are set once, before the timing; each pass repeats the whole
// listing.
template <class F>
void roda(benchmark::State& state, F& f, const std::function<void(QWidget&)>& filtros, void (F::*listar)(),
          MemTable& (F::*lista)())
{
    bench::limparFiltros(f, {"CbOrigem", "CbSituacao", "CbCliente"});
    filtros(f);
    int linhas = 0;
    for (auto _ : state) {
        (f.*listar)();
        linhas = (f.*lista)().rowCount();
    }
    state.counters["linhas"] = linhas;
}

// the yardstick: the form's last statement, its dates written in, every
// column of every row stepped in SQLite and nothing kept
template <class F>
void rodaSql(benchmark::State& state, F& f, const std::function<void(QWidget&)>& filtros, void (F::*listar)())
{
    // The form lists once, untimed, so that sqlUltimaPesquisa returns the statement for exactly
    // these filters.
    bench::limparFiltros(f, {"CbOrigem", "CbSituacao", "CbCliente"});
    filtros(f);
    (f.*listar)();
    QString sql = f.sqlUltimaPesquisa();
    // The word boundary stops :Dt1 from matching the start of a longer name such as :Dt10. A
    // parameter the statement lacks is simply not replaced, as with :Titular in the month search.
    // One left in the text would count as NULL in SQLite, so a new filter needs its own
    // replacement here.
    sql.replace(QRegularExpression(QStringLiteral(":Dt1\\b")), QStringLiteral("'2021-06-01 00:00:00'"));
    sql.replace(QRegularExpression(QStringLiteral(":Dt2\\b")), QStringLiteral("'2021-06-30 00:00:00'"));
    sql.replace(QRegularExpression(QStringLiteral(":Titular\\b")), QStringLiteral("'%silva%'"));
    // Kept in a variable because constData points into it and each pass prepares from that
    // pointer.
    const QByteArray texto = sql.toUtf8();
    sqlite3* h = DM->ADOConnection1.handle();
    int linhas = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // The statement is prepared anew on each pass, so the yardstick includes the cost of
        // compiling the SQL.
        sqlite3_prepare_v2(h, texto.constData(), -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        // Adding up the values forces each column to be read: text counts its bytes, other values
        // count as integers. A row holding 'ab' and 5 adds 2 + 5 = 7. The sum has no other use,
        // and DoNotOptimize below keeps it from being dropped.
        int64_t bytes = 0;
        // Reset on each pass, so the counter shows the rows of one pass and not their total.
        linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++linhas;
            for (int c = 0; c < cols; ++c)
                bytes += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                                   : sqlite3_column_int64(st, c);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["linhas"] = linhas;
}

// Adds no filter; after the clearing done in roda, the form lists all its rows.
void nada(QWidget&) {}

// Only the bare word is typed here; rodaSql writes it as '%silva%' in place of :Titular.
void silva(QWidget& f)
{
    f.findChild<QLineEdit*>(QStringLiteral("EdTitular"))->setText(QStringLiteral("silva"));
}

void BM_TitulosMes(benchmark::State& s)
{
    roda(s, *g_titulos, filtroMes, &TFrPesTitulo::ListarTitulos, &TFrPesTitulo::CdListaTitulos);
}
void BM_TitulosMes_SQL(benchmark::State& s)
{
    rodaSql(s, *g_titulos, filtroMes, &TFrPesTitulo::ListarTitulos);
}
void BM_TitulosTodos(benchmark::State& s)
{
    roda(s, *g_titulos, nada, &TFrPesTitulo::ListarTitulos, &TFrPesTitulo::CdListaTitulos);
}
void BM_ConjuntaMes(benchmark::State& s)
{
    roda(s, *g_conjunta, filtroMes, &TFrPesChequeTitulos::ListarChequesTitulos, &TFrPesChequeTitulos::CdListaCheques);
}
void BM_ConjuntaMes_SQL(benchmark::State& s)
{
    rodaSql(s, *g_conjunta, filtroMes, &TFrPesChequeTitulos::ListarChequesTitulos);
}
void BM_ConjuntaSilva(benchmark::State& s)
{
    roda(s, *g_conjunta, silva, &TFrPesChequeTitulos::ListarChequesTitulos, &TFrPesChequeTitulos::CdListaCheques);
}
void BM_ConjuntaSilva_SQL(benchmark::State& s)
{
    rodaSql(s, *g_conjunta, silva, &TFrPesChequeTitulos::ListarChequesTitulos);
}
void BM_ConjuntaTodos(benchmark::State& s)
{
    roda(s, *g_conjunta, nada, &TFrPesChequeTitulos::ListarChequesTitulos, &TFrPesChequeTitulos::CdListaCheques);
}

} // namespace

BENCHMARK(BM_TitulosMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitulosMes_SQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitulosTodos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConjuntaMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConjuntaMes_SQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConjuntaSilva)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConjuntaSilva_SQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConjuntaTodos)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        // The date is fixed inside the filtered month, so results do not depend on the day of the
        // run.
        ScopedClock relogio(QDate(2021, 6, 16), QTime(8, 0));
        QTemporaryDir pasta;
        if (!pasta.isValid())
            return 1;
        std::fprintf(stderr, "preparando o banco (%d cheques, %d títulos)...\n", Cheques, Titulos);
        BancoGrande::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(bench::Senha), Clientes, Cheques);
        auto dm = bench::abrirDm();
        AtualizarBd(false);
        // Spreads the cheques over situations 1 to 4 by id: 7 gives 1 + 3 = 4, and 8 gives 1 + 0 =
        // 1.
        dm->ADOConnection1.exec(QStringLiteral("UPDATE Cheque SET cod_sit = 1 + id % 4"));
        // Gives the text search its matches, one id in twenty: cheque 40 becomes 'Maria da Silva
        // 40'.
        dm->ADOConnection1.exec(QStringLiteral("UPDATE Cheque SET Nome = 'Maria da Silva ' || id WHERE id % 20 = 0"));
        dm->ADOConnection1.exec(QStringLiteral("UPDATE Cheque SET DT_CADASTRO = Emissao, DT_ALTERACAO = Emissao"));
        {
            // The block ends the query before the indexes are created on the same connection.
            Query q(QString(), &dm->ADOConnection1);
            bench::criarTitulos(q, Titulos, Clientes);
        }
        Indices::CriarIndices(&dm->ADOConnection1);
        g_titulos = &Forms::get<TFrPesTitulo>();
        g_conjunta = &Forms::get<TFrPesChequeTitulos>();
        g_titulos->show();   // OnShow: combos
        g_conjunta->show();
        benchmark::RunSpecifiedBenchmarks();
        g_titulos->hide();
        g_conjunta->hide();
        // The forms are destroyed before the connection they search through is closed, and the
        // global DM is cleared last so that it does not point to a destroyed object.
        Forms::destroyAll();
        dm.reset();
        DM = nullptr;
        return 0;
    });
}
