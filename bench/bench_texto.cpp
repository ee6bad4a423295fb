// Text rules over 100,000 rows: ordering by the PTBR collation against BINARY,
// and our Unicode LIKE against SQLite's own.

#include "BenchComum.h"
#include "base/db/Connection.h"
#include "base/db/PtbrCollation.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Fills two tables with the same 100,000 generated names, then times sorting them under two
// collations and searching them with two versions of LIKE. Db creates the file and holds two
// connections to it, which differ in the functions they carry, and db keeps the single instance
// that the benchmarks share. runAll runs a query to its end on one connection and reports the rows
// found, so that results can be compared as well as times.
const char* const Nomes[] = {"José", "João", "Maria", "Ângela", "Luís", "Conceição", "Antônio", "Lúcia", "André",
                             "Mário", "Cecília", "Sebastião", "Francisca", "Márcio", "Fábio", "Inês", "Raimundo",
                             "Tânia", "Vinícius", "Érica", "Otávio", "Célia", "Benedito", "Patrícia", "Ana",
                             "Paulo", "Carlos", "Pedro", "Helena", "Regina", "Marcos", "Flávia", "Rogério",
                             "Sônia", "Júlio", "Mônica", "Rafael", "Cláudia", "Geraldo", "Vânia"};
const char* const Sobrenomes[] = {"da Silva", "Araújo", "Gonçalves", "Simões", "Magalhães", "Conceição", "Brandão",
                                  "Guimarães", "Assunção", "Gusmão", "Pereira", "Ribeiro", "Sá", "Lemos", "Falcão",
                                  "dos Santos", "Oliveira", "Souza", "Lima", "Carvalho", "Gomes", "Martins",
                                  "Rocha", "Almeida", "Barbosa", "Cardoso", "Teixeira", "Correia", "Mendes",
                                  "Nogueira", "Peixoto", "Sampaio", "Queiroz", "Lacerda", "Moura", "Fonseca"};
const char* const Empresas[] = {"Comércio", "Transportes", "Materiais de Construção", "Mercearia", "Auto Peças",
                                "Farmácia", "Distribuidora", "Confecções"};

// Owns both connections and the folder. The destructor body closes the handles before the members
// are destroyed, so the file is no longer open when QTemporaryDir removes it.
struct Db {
    QTemporaryDir dir;
    QString path;
    sqlite3* ours = nullptr;      // our collation, functions and LIKE
    sqlite3* builtin = nullptr;   // our collation only: SQLite's own LIKE

    explicit Db(int n)
    {
        path = dir.filePath("bench.her");
        ours = Connection::openRaw(path, true);
        sqlite3_exec(ours,
                     "CREATE TABLE Cliente (cod_cli INTEGER PRIMARY KEY, nome TEXT(250) COLLATE PTBR);"
                     "CREATE TABLE Cheque (id INTEGER PRIMARY KEY, Nome TEXT(250) COLLATE PTBR);",
                     nullptr, nullptr, nullptr);
        // One transaction for all the inserts; without it each of the 200,000 would be committed
        // on its own, which is far slower.
        sqlite3_exec(ours, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* c = nullptr;
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(ours, "INSERT INTO Cliente (cod_cli, nome) VALUES (?1, ?2)", -1, &c, nullptr);
        sqlite3_prepare_v2(ours, "INSERT INTO Cheque (id, Nome) VALUES (?1, ?2)", -1, &q, nullptr);
        // The fixed seed gives the same names on each run, so timings can be compared between
        // runs.
        QRandomGenerator rng(42);
        auto pick = [&rng](const auto& list) { return QString::fromUtf8(list[rng.bounded(int(std::size(list)))]); };
        for (int i = 1; i <= n; ++i) {
            // a first name or two, two surnames; some firms
            QString nome = pick(Nomes);
            if (rng.bounded(3) == 0)
                nome += ' ' + pick(Nomes);
            nome += ' ' + pick(Sobrenomes) + ' ' + pick(Sobrenomes);
            // About one name in eight is replaced by a firm, discarding the person built above.
            if (rng.bounded(8) == 0)
                nome = pick(Empresas) + ' ' + pick(Sobrenomes) + QStringLiteral(" Ltda");
            // A third of the names become upper case. One in five of the others becomes lower
            // case, about 13% of the total, and the rest keep mixed case, so searches must fold
            // case to find them all.
            if (rng.bounded(3) == 0)
                nome = nome.toUpper();
            else if (rng.bounded(5) == 0)
                nome = nome.toLower();
            QByteArray b = nome.toUtf8();
            for (sqlite3_stmt* st : {c, q}) {
                sqlite3_bind_int(st, 1, i);
                // SQLITE_TRANSIENT makes SQLite copy the text. sqlite3_reset keeps the bindings,
                // so without a copy the statement would still point at b after it is freed.
                sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(c);
        sqlite3_finalize(q);
        sqlite3_exec(ours, "COMMIT", nullptr, nullptr, nullptr);
        // Opened after the COMMIT, so this connection sees the finished tables.
        sqlite3_open_v2(path.toUtf8().constData(), &builtin, SQLITE_OPEN_READWRITE, nullptr);
        // The columns are declared COLLATE PTBR, so SQLite rejects a statement that needs that
        // collation on a connection where it is not registered.
        PtbrCollation::registerOn(builtin);
    }
    ~Db()
    {
        // sqlite3_close refuses while a statement is still open; the constructor and runAll
        // finalize theirs.
        sqlite3_close(ours);
        sqlite3_close(builtin);
    }
};

Db& db()
{
    // Built on the first call. The benchmarks call db() as an argument to runAll, so the filling
    // is done before any timing starts.
    static Db d(100000);
    return d;
}

int64_t runAll(benchmark::State& state, sqlite3* h, const char* sql)
{
    int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Preparing is inside the loop, so each pass pays for compiling the query as well as
        // running it.
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        // Reset on each pass, so the counter shows the rows of one run and not a running sum.
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    return rows;
}

// The leading % rules out an index search, so each row's name is tested and the cost of LIKE
// itself dominates.
const char* const LikeAccents = "SELECT id FROM Cheque WHERE Nome LIKE '%guimarães%'";
const char* const LikeAscii = "SELECT id FROM Cheque WHERE Nome LIKE '%pereira%'";

void BM_OrderBy_PTBR(benchmark::State& s) { runAll(s, db().ours, "SELECT nome FROM Cliente ORDER BY nome"); }
// The explicit COLLATE overrides the column's own and compares raw bytes, so the gap to the PTBR
// sort is the price of the collation.
void BM_OrderBy_BINARY(benchmark::State& s) { runAll(s, db().ours, "SELECT nome FROM Cliente ORDER BY nome COLLATE BINARY"); }
// SQLite's own LIKE folds ASCII only: it misses "GUIMARÃES" for "guimarães" (see the rows counter)
void BM_Like_Ours(benchmark::State& s) { runAll(s, db().ours, LikeAccents); }
void BM_Like_Builtin(benchmark::State& s) { runAll(s, db().builtin, LikeAccents); }
// an ASCII pattern: both find the same rows
void BM_LikeAscii_Ours(benchmark::State& s) { runAll(s, db().ours, LikeAscii); }
void BM_LikeAscii_Builtin(benchmark::State& s) { runAll(s, db().builtin, LikeAscii); }

} // namespace

BENCHMARK(BM_OrderBy_PTBR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderBy_BINARY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Like_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Like_Builtin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeAscii_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeAscii_Builtin)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::executar<QCoreApplication>(argc, argv);
}
