// The operations list, the operations search and the borderô on a database of
// 100,000 cheques and 200,000 log rows: a month's operations, one operation's
// cheques, the search of a month into its grid, the cancel of one move, a
// discount of 1,000 cheques into a borderô and that borderô printed to PDF.
//
//   build-rel/bin/bench_operacoes

#include "BancoMovimentado.h"
#include "BenchComum.h"
#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/report/Report.h"
#include "base/report/ReportOutput.h"
#include "base/ui/FormRegistry.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/Borderos.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/Operacoes.h"
#include "portfolio/UnCadBordero.h"
#include "portfolio/UnPesqOperacoes.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times month lists, a move's cancel, a discount and a PDF on one database that main fills once.
// The benchmarks run in the order they are registered and share its rows, so what one writes the
// next one finds. The printing benchmark depends on this: it prints borderô 1, whose rows the last
// pass of the discount leaves behind. Data that a pass needs afresh is put back between
// PauseTiming and ResumeTiming, outside the measured time.
const BancoMovimentado::Tamanho tamanho;
// Both ends of the month are used by the list and by the search form, so the two measure the same
// period.
const QDate Inicio(2023, 3, 1), Fim(2023, 3, 31);

void BM_OperacoesDoMes(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        // A new query and a new table are made on each pass, because loadFrom takes the query
        // over. The time therefore covers the statement and the copy of its rows into memory.
        Query q;
        Operacoes::listar(q, Inicio, Fim);
        MemTable t;
        t.loadFrom(std::move(q));
        n = t.rowCount();
    }
    state.counters["operacoes"] = n;
}

void BM_DetalhesDeUmaOperacao(benchmark::State& state)
{
    Query q;
    Operacoes::listar(q, Inicio, Fim);
    MemTable ops;
    ops.loadFrom(std::move(q));
    // The operation comes from row 0 of the month's list, read once before the timing. The month
    // must hold at least one operation for this row to exist.
    const Operacoes::Operacao op = Operacoes::daLinha(ops, 0);
    int n = 0;
    for (auto _ : state) {
        Query d;
        Operacoes::detalhes(d, op);
        n = d.recordCount();
    }
    state.counters["cheques"] = n;
}

void BM_PesquisaDoMes(benchmark::State& state)
{
    TFrPesqOperacoes f;
    // findChild returns null for an unknown name, so these names must stay equal to the object
    // names in the form.
    f.findChild<QDateEdit*>(QStringLiteral("DtIni"))->setDate(Inicio);
    f.findChild<QDateEdit*>(QStringLiteral("DtFim"))->setDate(Fim);
    int n = 0;
    for (auto _ : state) {
        f.BuListarClick();
        n = f.CdListaCheques().rowCount();
    }
    state.counters["linhas"] = n;
}

// one cheque's move cancelled and made again
void BM_CancelarUmMovimento(benchmark::State& state)
{
    Query(QStringLiteral("UPDATE Cheque SET cod_sit = 2 WHERE id = 7")).exec();
    for (auto _ : state) {
        // Each pass needs a move to cancel, so log row 900000 (cheque 7, from 1 to 2) and the
        // cheque's situation 2 are put back untimed. The timed call passes the same three numbers:
        // 900000, 7 and 2.
        state.PauseTiming();
        Query(QStringLiteral("INSERT INTO LogCheque (ID_LOG, ID_CHEQUE, DataDeposito, DataHora, COD_SIT_ORIGEM, "
                             "COD_SIT_DESTINO) VALUES (900000, 7, '2023-03-01 00:00:00', '2023-03-01 10:00:00', 1, 2)"))
            .exec();
        Query(QStringLiteral("UPDATE Cheque SET cod_sit = 2 WHERE id = 7")).exec();
        state.ResumeTiming();
        MovimentoCheques::cancelar({900000, 7, 2});
    }
}

// Builds a move of 1,000 distinct cheques, all stated to be in situation de. The ids are multiples
// of 97, from 97 to 97,000, so they are spread over the table instead of lying side by side and
// still fit within 100,000 cheques.
MovimentoCheques::Movimento mil(int de, int para)
{
    MovimentoCheques::Movimento m;
    m.codSitDestino = para;
    m.destino = QStringLiteral("Caixa");
    m.codUsu = QStringLiteral("1");
    for (int i = 1; i <= 1000; ++i)
        m.cheques.push_back({i * 97, de});
    return m;
}

// the moves, their log rows and the borderô's rows of 1,000 cheques in one transaction
void BM_Descontar1000(benchmark::State& state)
{
    // Every cheque starts in situation 1, which is what the first pass states as the origin of its
    // move.
    Query(QStringLiteral("UPDATE Cheque SET cod_sit = 1")).exec();
    Query(QStringLiteral("INSERT OR IGNORE INTO Bordero (COD_BOR, DESC_BOR, Cidade, DtMov) VALUES "
                         "(1, 'Borderô 001', 'Curitiba', '2023-03-01 00:00:00')"))
        .exec();
    // The two situations are swapped after each pass, so the next move starts where the last one
    // ended: 1 to 2, then 2 to 1. After the eight registered passes the cheques are back in 1.
    int de = 1, para = 2;
    for (auto _ : state) {
        state.PauseTiming();
        // The borderô's rows are emptied before each pass, so the same 1,000 cheques can be
        // included again and each pass inserts into an empty table. Nothing empties it after the
        // last pass.
        Query(QStringLiteral("DELETE FROM BorderoDet")).exec();
        const MovimentoCheques::Movimento m = mil(de, para);
        state.ResumeTiming();
        // The commit falls inside the timed part, so the measure covers the complete write and not
        // just its statements.
        WriteTransaction t;
        MovimentoCheques::mover(t, m, std::nullopt);
        std::vector<int> ids;
        // The ids are taken from the move itself, so the borderô receives exactly the cheques that
        // were moved.
        for (const auto& c : m.cheques)
            ids.push_back(c.id);
        Borderos::incluirCheques(t, 1, ids);
        t.commit();
        std::swap(de, para);
    }
    state.counters["cheques"] = 1000;
}

// the report goes to a PDF file instead of the preview
class ParaPdf : public report::OutputService {
public:
    // The folder lives as long as this object. Each print writes the same file name again, and
    // paginas keeps the count of the latest one.
    QTemporaryDir dir;
    int paginas = 0;
    void preview(report::Report& r) override { print(r); }
    void print(report::Report& r) override
    {
        r.renderToPdf(dir.filePath(QStringLiteral("bordero.pdf")));
        paginas = r.pageCount();
    }
};

// the borderô of the discount above totalled, read and printed as the register prints it
void BM_BorderoDe1000ParaPdf(benchmark::State& state)
{
    ParaPdf pdf;
    // The earlier output service is kept and put back after the loop, because pdf is a local and
    // must not stay installed once the function returns.
    report::OutputService* antes = report::installOutput(&pdf);
    TFrCadBordero& f = Forms::get<TFrCadBordero>();
    for (auto _ : state)
        f.ImprimirBordero(QStringLiteral("1"));
    report::installOutput(antes);
    state.counters["cheques"] = f.QrImpBordero.recordCount();
    state.counters["paginas"] = pdf.paginas;
}

} // namespace

BENCHMARK(BM_OperacoesDoMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetalhesDeUmaOperacao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaDoMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelarUmMovimento)->Unit(benchmark::kMillisecond);
// The count is fixed at an even number, and this line must stay ahead of the printing benchmark,
// which reads the rows left here.
BENCHMARK(BM_Descontar1000)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_BorderoDe1000ParaPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        // Declared first, the folder is destroyed last, after dm, so the database files are not
        // removed while dm still exists.
        QTemporaryDir dir;
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        bench::Respostas respostas;
        Dialogs::install(&respostas);
        auto dm = bench::abrirDm();
        AtualizaBanco(0);
        BancoMovimentado::preenche(DM->ADOConnection1, tamanho);
        // The indexes are created after the bulk fill, so the inserts do not have to maintain them
        // row by row.
        Indices::CriarIndices(&DM->ADOConnection1);
        DM->CodUsu = QStringLiteral("1");
        ScopedClock relogio(QDate(2023, 3, 31), QTime(10, 0));
        benchmark::RunSpecifiedBenchmarks();
        // The registered forms go first, while dm is still alive. The dialog service is then
        // uninstalled before respostas, a local, is destroyed.
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
