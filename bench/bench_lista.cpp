// Lists under the forms: a query of every column of the cheques copied into a
// MemTable and shown in a grid, and the grid's sort, over 5,000 and 100,000
// rows (CHEQUESVELT_BENCH_CHEQUES=1000000 for another size: the rows are counted before
// the command line is read). The yardstick reads the same rows
// straight from SQLite.

#include "BenchComum.h"
#include "base/db/Connection.h"
#include "base/db/DbPassword.h"
#include "base/db/MemTable.h"
#include "base/db/MemTableModel.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Serves both as the number of rows inserted and as the larger Arg of the list benchmarks, so that
// run's ID_CHQ <= n covers the whole table. It has to stay above the BENCHMARK lines, which read
// it during static initialisation: within one file that follows the order of definition.
const int MaxRows = bench::cheques();
const char* const Senha = "bench";

// Accented letters take two bytes each in UTF-8, so the lists and the PTBR sort work on more than
// plain ASCII text.
const char* const Nomes[] = {"José", "João", "Maria", "Ângela", "Luís", "Conceição", "Antônio", "Lúcia", "André",
                             "Mário", "Cecília", "Sebastião", "Francisca", "Márcio", "Fábio", "Inês", "Raimundo"};
const char* const Sobrenomes[] = {"da Silva", "Araújo", "Gonçalves", "Simões", "Magalhães", "Conceição", "Brandão",
                                  "Guimarães", "Assunção", "Gusmão", "Pereira", "Ribeiro", "Sá", "Lemos", "Falcão"};

// The members are destroyed in reverse order, so conn goes before dir removes the folder with the
// file in it. Keep dir first.
struct Db {
    QTemporaryDir dir;
    QString path;
    Connection conn{QStringLiteral("bench_lista")};

    // Fills the file through a raw SQLite handle, closes that handle, and only then opens the same
    // file through conn, which the benchmarks read from.
    Db()
    {
        path = dir.filePath(QStringLiteral("bench.her"));
        sqlite3* h = Connection::openRaw(path, true);
        sqlite3_exec(h,
                     "CREATE TABLE Cheque (ID_CHQ INTEGER PRIMARY KEY, NomeCli TEXT(250) COLLATE PTBR, "
                     "Banco CHAR(3) COLLATE PTBR, Agencia CHAR(4) COLLATE PTBR, Conta TEXT(15) COLLATE PTBR, "
                     "NumChq TEXT(10) COLLATE PTBR, Emissao DATETIME, Vencimento DATETIME, Valor MONEY, "
                     "Cod_Sit INTEGER, Juros REAL, NomeCorrentista TEXT(250) COLLATE PTBR, "
                     "Obs TEXT(255) COLLATE PTBR, Cadastro DATETIME)",
                     nullptr, nullptr, nullptr);
        DbPassword::store(h, QString::fromLatin1(Senha));
        // One transaction around all the inserts; without it each row would be a commit of its
        // own, with its own wait for the disk.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Cheque VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14)", -1, &st,
                           nullptr);
        // A fixed seed, so two runs with the same MaxRows measure the same rows.
        QRandomGenerator rng(7);
        const QDate start(2024, 1, 1);
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The buffer b dies when the lambda
        // returns, before sqlite3_step reads the value.
        auto text = [&](int i, const QString& s) {
            QByteArray b = s.toUtf8();
            sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        };
        // The ids run from 1 to MaxRows without gaps, which is what lets selectAll(n) return
        // exactly n rows.
        for (int i = 1; i <= MaxRows; ++i) {
            QString nome = QString::fromUtf8(Nomes[rng.bounded(int(std::size(Nomes)))]) + ' ' +
                           QString::fromUtf8(Sobrenomes[rng.bounded(int(std::size(Sobrenomes)))]) +
                           QStringLiteral(" %1").arg(rng.bounded(1000));
            // Offsets 0 to 729 give due dates from 2024-01-01 to 2025-12-30; the issue date is 30
            // days earlier and the registration date 31.
            QDate venc = start.addDays(rng.bounded(730));
            sqlite3_bind_int(st, 1, i);
            text(2, nome);
            // Padded with zeros to the column's width: 7 becomes "007".
            text(3, QStringLiteral("%1").arg(rng.bounded(1000), 3, 10, QChar('0')));
            text(4, QStringLiteral("%1").arg(rng.bounded(10000), 4, 10, QChar('0')));
            text(5, QStringLiteral("%1-%2").arg(rng.bounded(1000000)).arg(rng.bounded(10)));
            text(6, QStringLiteral("%1").arg(rng.bounded(1000000), 6, 10, QChar('0')));
            text(7, venc.addDays(-30).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            text(8, venc.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            // Whole cents divided by 100, so the amounts go from 0.00 to 99999.99.
            sqlite3_bind_double(st, 9, rng.bounded(10000000) / 100.0);
            sqlite3_bind_int(st, 10, rng.bounded(12));
            sqlite3_bind_double(st, 11, rng.bounded(300) / 100.0);
            text(12, QStringLiteral("Correntista %1").arg(rng.bounded(5000)));
            // One row in four has a note. The others must bind NULL explicitly, because
            // sqlite3_reset keeps the old bindings and the note of row 4 would otherwise be
            // repeated in rows 5 to 7.
            if (i % 4 == 0)
                text(13, QStringLiteral("Observação do cheque %1").arg(i));
            else
                sqlite3_bind_null(st, 13);
            // The date format leaves %1 as it is and arg fills in the minute afterwards: row 75
            // gets 10:15:00.
            text(14, venc.addDays(-31).toString(QStringLiteral("yyyy-MM-dd 10:%1:00")).arg(i % 60, 2, 10, QChar('0')));
            sqlite3_step(st);
            // The statement must be reset before the next row's values can be bound to it.
            sqlite3_reset(st);
        }
        // Finalised before the close, since sqlite3_close refuses a connection that still has a
        // live statement.
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        conn.setDatabaseFile(path);
        conn.setPassword(QString::fromLatin1(Senha));
        conn.open();
    }
};

// One database for the whole process, generated at the first call.
Db& db()
{
    static Db d;
    return d;
}

QString selectAll(int n)
{
    // ID_CHQ is the table's rowid, so both the limit and the order come from walking the table,
    // with no sort step in the measured time.
    return QStringLiteral("SELECT * FROM Cheque WHERE ID_CHQ <= %1 ORDER BY ID_CHQ").arg(n);
}

// the table in a grid, its first screen painted
void mostrar(MemTable& t)
{
    // The grid lives only inside this call, so its pointer to t never outlasts the caller's table.
    DbGrid grid;
    grid.resize(1200, 700);
    grid.setTable(&t);
    grid.reload();
    // grab() renders the widget into a pixmap without a window on the screen, which forces the
    // visible cells to be painted.
    QPixmap p = grid.grab();
    benchmark::DoNotOptimize(p);
}

// the yardstick: every column of every row read from SQLite, nothing kept
void BM_Lista_SQLite(benchmark::State& state)
{
    sqlite3* h = db().conn.handle();
    QByteArray sql = selectAll(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        int cols = sqlite3_column_count(st);
        int64_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < cols; ++c) {
                // The sum only makes sure each value is really fetched: text adds its length, a
                // NULL adds 0 and a REAL is cut to an integer.
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    bytes += sqlite3_column_bytes(st, c);
                else
                    bytes += sqlite3_column_int64(st, c);
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Lista_SQLite)->Arg(5000)->Arg(MaxRows)->Unit(benchmark::kMillisecond);

// Query -> MemTable -> DbGrid, and the first screen of the grid painted
void BM_Lista_Grid(benchmark::State& state)
{
    Query q(selectAll(int(state.range(0))), &db().conn);
    for (auto _ : state) {
        q.open();
        MemTable t;
        t.loadFrom(q);
        // The table has its own copy of the rows by now, so the query can be closed before
        // painting and opened again in the next pass.
        q.close();
        mostrar(t);
    }
    state.counters["pico_mb"] = bench::memoriaPicoMb();
}
BENCHMARK(BM_Lista_Grid)->Arg(5000)->Arg(MaxRows)->Unit(benchmark::kMillisecond);

// the same, the table taking the query's rows over
void BM_Lista_GridTake(benchmark::State& state)
{
    Query q(selectAll(int(state.range(0))), &db().conn);
    for (auto _ : state) {
        q.open();
        MemTable t;
        // The next pass opens this same q again, so the loadFrom that takes an rvalue has to leave
        // its SQL and connection usable.
        t.loadFrom(std::move(q));
        mostrar(t);
    }
    state.counters["pico_mb"] = bench::memoriaPicoMb();
}
BENCHMARK(BM_Lista_GridTake)->Arg(5000)->Arg(MaxRows)->Unit(benchmark::kMillisecond);

// the same, the statement read straight into the table's columns
void BM_Lista_GridDireto(benchmark::State& state)
{
    const QString sql = selectAll(int(state.range(0)));
    for (auto _ : state) {
        MemTable t;
        // This Query is handed over without open(), unlike the one in BM_Lista_GridTake, which is
        // already open when it is moved.
        t.loadFrom(Query(sql, &db().conn));
        mostrar(t);
    }
    state.counters["pico_mb"] = bench::memoriaPicoMb();
}
BENCHMARK(BM_Lista_GridDireto)->Arg(5000)->Arg(MaxRows)->Unit(benchmark::kMillisecond);

// the statement read straight into the table's columns, no grid: what the load alone costs
void BM_Lista_Direto(benchmark::State& state)
{
    const QString sql = selectAll(int(state.range(0)));
    for (auto _ : state) {
        MemTable t;
        t.loadFrom(Query(sql, &db().conn));
        benchmark::DoNotOptimize(t.rowCount());
    }
}
BENCHMARK(BM_Lista_Direto)->Arg(5000)->Arg(MaxRows)->Unit(benchmark::kMillisecond);

// All MaxRows rows in id order, loaded once and kept. The sorts work on copies, so this table must
// stay unsorted.
MemTable& loaded()
{
    static MemTable t = [] {
        Query q(selectAll(MaxRows), &db().conn);
        q.open();
        MemTable m;
        m.loadFrom(q);
        return m;
    }();
    return t;
}

// Each pass sorts a fresh copy of loaded(); sorting the same table twice would time input that is
// already in order.
void sortBy(benchmark::State& state, const QString& column)
{
    const MemTable& base = loaded();
    int c = base.columnIndex(column);
    // Declared outside the loop so that the sorted rows of one pass are released by the next
    // assignment, while the clock is paused.
    MemTable t;
    for (auto _ : state) {
        state.PauseTiming();
        t = base;   // the copy and the old rows' release are not timed
        state.ResumeTiming();
        t.sort({{c, false}});
        benchmark::DoNotOptimize(t.value(0, c));
    }
}

// a header click on the client's name, a date and an amount
void BM_Lista_SortText(benchmark::State& s) { sortBy(s, QStringLiteral("NomeCli")); }
void BM_Lista_SortDate(benchmark::State& s) { sortBy(s, QStringLiteral("Vencimento")); }
void BM_Lista_SortMoney(benchmark::State& s) { sortBy(s, QStringLiteral("Valor")); }
BENCHMARK(BM_Lista_SortText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lista_SortDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lista_SortMoney)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv);
}
