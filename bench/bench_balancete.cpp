// The client limits and the trial balance. Goals (Release):
//  - limits, 10,000 clients and 100,000 cheques: the list with its grid
//    <= 300 ms, <= 1.3x its bare statement stepped in the same run;
//  - trial balance, 50,000 movements: "Listar" <= 80 ms with the 76 seeded
//    accounts and <= 150 ms with 2,000 accounts, <= 1.5x its two grouped
//    statements stepped in the same run.
//
//   build-rel/bin/bench_balancete

#include "BancoMovimentado.h"
#include "BenchComum.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/UnRelBalancete.h"
#include "core/BancoInicial.h"
#include "core/FormPesquisa.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "core/UnLimites.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// the statement stepped row by row, each column read, nothing kept
void passos(const QString& sql, const std::function<void(sqlite3_stmt*)>& parametros = {})
{
    sqlite3* db = DM->ADOConnection1.handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
    // SQLite accepts bindings only before the first step.
    if (parametros)
        parametros(st);
    const int n = sqlite3_column_count(st);
    // Asking for each column as text makes SQLite produce the value, and DoNotOptimize keeps the
    // compiler from dropping the read.
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
}

void BM_LimitesLista(benchmark::State& state)
{
    TFrLimites f;
    f.show();
    for (auto _ : state) {
        f.AtualizarLista();
        benchmark::DoNotOptimize(f.CdListaCheques().rowCount());
    }
    state.counters["linhas"] = f.CdListaCheques().rowCount();
    f.hide();
}
BENCHMARK(BM_LimitesLista)->Unit(benchmark::kMillisecond);

void BM_LimitesConsulta(benchmark::State& state)
{
    // The text comes from the form's own builder, so this yardstick follows the form when its
    // statement changes. It is built once but prepared again on every pass, inside passos.
    Query q;
    TFrLimites::montarConsulta(q, QString(), 0);
    for (auto _ : state)
        passos(q.sql());
}
BENCHMARK(BM_LimitesConsulta)->Unit(benchmark::kMillisecond);

void listar(benchmark::State& state)
{
    auto* f = new TFrRelBalancete;
    f->show();
    // The generated movements run from 2020 to 2024, so about 30,000 of the 50,000 fall before
    // this period and about 10,000 inside it. consultas uses the same dates; change both together
    // or the ratio between them means nothing.
    f->findChild<QDateEdit*>(QStringLiteral("DtIni"))->setDate(QDate(2023, 1, 1));
    f->findChild<QDateEdit*>(QStringLiteral("DtFim"))->setDate(QDate(2023, 12, 31));
    auto* listar = f->findChild<QPushButton*>(QStringLiteral("BuListar"));
    for (auto _ : state) {
        listar->click();
        benchmark::DoNotOptimize(f->CdContas.rowCount());
    }
    state.counters["linhas"] = f->CdContas.rowCount();
    delete f;
}

void consultas(benchmark::State& state)
{
    const QString soma = QStringLiteral(
        " SELECT m.ID_PLANOCONTAS AS Id, Sum(m.VLRENTRADA) AS e, Sum(m.VLRSAIDA) AS s FROM MOVCONTAS AS m "
        " WHERE m.ID_PLANOCONTAS IS NOT NULL AND %1 GROUP BY m.ID_PLANOCONTAS ");   // as the form writes them
    // SQLITE_STATIC means SQLite keeps the pointer without copying, which holds for the literals
    // passed here but not for a temporary string. The name must include its colon.
    auto texto = [](sqlite3_stmt* st, const char* nome, const char* v) {
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, nome), v, -1, SQLITE_STATIC);
    };
    for (auto _ : state) {
        // The unary plus keeps SQLite from using an index on DTACONTA for this test. This first
        // statement sums what came before the period, the second what falls in it.
        passos(soma.arg(QStringLiteral("+m.DTACONTA < :Data")),
               [&](sqlite3_stmt* st) { texto(st, ":Data", "2023-01-01 00:00:00"); });
        passos(soma.arg(QStringLiteral("+m.DTACONTA BETWEEN :Data1 AND :Data2")), [&](sqlite3_stmt* st) {
            texto(st, ":Data1", "2023-01-01 00:00:00");
            texto(st, ":Data2", "2023-12-31 00:00:00");
        });
    }
}

void BM_BalanceteContasSemeadas(benchmark::State& state)
{
    listar(state);
}
BENCHMARK(BM_BalanceteContasSemeadas)->Unit(benchmark::kMillisecond);
void BM_BalanceteConsultasSemeadas(benchmark::State& state)
{
    consultas(state);
}
BENCHMARK(BM_BalanceteConsultasSemeadas)->Unit(benchmark::kMillisecond);

// 2,000 accounts: the seeded ones and sub-accounts under the seeded leaves,
// the movements spread over all of them
void maisContas()
{
    WriteTransaction t;
    // The accounts with codes 1 to 76 take turns as parent: i = 1 and i = 77 both go under code 2,
    // with the suffixes .001 and .077. Using i itself as the suffix keeps the new masks distinct.
    Query q(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :total) "
        "INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC, ATIVO_CDC) "
        "SELECT p.MASC_CDC || '.' || printf('%03d', n.i), 'Conta ' || p.MASC_CDC || '.' || n.i, p.NIVEL_CDC + 1, 1 "
        "FROM n JOIN PLANOCONTAS AS p ON p.COD_CDC = 1 + n.i % 76"));
    Query c(QStringLiteral("SELECT count(*) AS n FROM PLANOCONTAS"));
    c.open();
    // Only the shortfall is added: 76 existing accounts give 1,924 new ones.
    q.setParam(QStringLiteral("total"), 2000 - int(c.field(QStringLiteral("n")).asInteger()));
    q.exec();
    // Movement 1999 goes to account 2000 and movement 2000 to account 1, so this relies on the
    // account codes running from 1 to 2000 without gaps.
    Query m(QStringLiteral("UPDATE MOVCONTAS SET ID_PLANOCONTAS = 1 + ID_MOVCONTAS % 2000"));
    m.exec();
    t.commit();
    // The planner's statistics still describe the smaller chart of accounts, so they are gathered
    // again before anything is timed.
    Query a(QStringLiteral("ANALYZE"));
    a.exec();
}

void duasMil()
{
    static bool feito = false;
    // The library may call a benchmark function several times while it settles the iteration
    // count, and two benchmarks share this data, so the accounts are added only once.
    if (!feito)
        maisContas();
    feito = true;
}

void BM_BalanceteDuasMilContas(benchmark::State& state)
{
    duasMil();
    listar(state);
}
void BM_BalanceteConsultasDuasMil(benchmark::State& state)
{
    duasMil();
    consultas(state);
}

// Benchmarks run in the order they are registered. These two change the database for good, so they
// have to stay after the pair that measures the seeded accounts.
BENCHMARK(BM_BalanceteDuasMilContas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceteConsultasDuasMil)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        // Declared first so that it is destroyed last, after dm has gone and the database file is
        // no longer in use.
        QTemporaryDir dir;
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        bench::Respostas respostas;
        // In place before the database is opened, so that a message box can't stop an unattended
        // run.
        Dialogs::install(&respostas);
        auto dm = bench::abrirDm();
        AtualizaBanco(0);
        BancoMovimentado::preenche(DM->ADOConnection1, {});
        {
            WriteTransaction t;
            Query q;
            // The registers come first because the movements refer to codes 1 to 5.
            bench::criarCaixas(q);
            bench::criarMovimentosCaixa(q, 50000);
            t.commit();
        }
        // Indexes are built after the bulk inserts, and ANALYZE comes last so that its statistics
        // cover both the rows and the indexes.
        Indices::CriarIndices(&DM->ADOConnection1);
        DM->ADOConnection1.exec(QStringLiteral("ANALYZE"));
        benchmark::RunSpecifiedBenchmarks();
        // The forms go while the data module still exists, and the dialog service is taken out
        // before respostas leaves scope.
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
