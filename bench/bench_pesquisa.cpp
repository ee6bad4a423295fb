// The cheque search on 100,000 cheques, the grid and the totals filled:
// a typical search (a month of due dates and a situation), a text search
// (%silva% over every cheque), every cheque at once; and the discount
// computation of 5,000 rows; the statement of every cheque stepped bare as the yardstick.
//
//   build-rel/bin/bench_pesquisa     (--cheques=1000000 for a million cheques;
//                                     --foto=lista.png for a picture of the form listing them all)

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/db/Query.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "core/FormPesquisa.h"
#include "portfolio/UnPesquisaCheque.h"
#include "portfolio/UniDescontoCheques.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int Clientes = 20000;
using bench::Senha;

TFrPesCheque* g_form = nullptr;
QString g_foto;   // --foto=FILE.png: the form with every cheque listed, saved after the benchmarks

void limpa(TFrPesCheque& f)
{
    bench::limparFiltros(f, {"CbOrigem", "CbSituacao", "CbCliente"});
    f.findChild<QComboBox*>(QStringLiteral("CbOrdem"))->setCurrentIndex(0);
}

void roda(benchmark::State& state, const std::function<void(TFrPesCheque&)>& filtros)
{
    TFrPesCheque& f = *g_form;
    limpa(f);
    filtros(f);
    int linhas = 0;
    for (auto _ : state) {
        f.ListarCheques();
        linhas = f.CdListaCheques().rowCount();
    }
    state.counters["linhas"] = linhas;
    state.counters["pico_mb"] = bench::memoriaPicoMb();
    state.counters["atual_mb"] = bench::memoriaAtualMb();   // the last list still held
}

// the yardstick of a search: its statement stepped, every column read, nothing kept
void bare(benchmark::State& state, const std::function<void(TFrPesCheque&)>& filtros)
{
    TFrPesCheque& f = *g_form;
    limpa(f);
    filtros(f);
    f.ListarCheques();
    const QByteArray sql = f.sqlUltimaPesquisa().toUtf8();
    const QHash<QString, QVariant> parametros = f.parametrosUltimaPesquisa();
    sqlite3* h = DM->ADOConnection1.handle();
    int linhas = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
            Query::bindValue(st, i, parametros.value(QString::fromUtf8(sqlite3_bind_parameter_name(st, i) + 1).toLower()));
        const int cols = sqlite3_column_count(st);
        int64_t bytes = 0;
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

// due in June 2021 and in situation 2: about 1,000 rows
void tipica(TFrPesCheque& f)
{
    f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoINI"))->setEditText(QStringLiteral("01/06/2021"));
    f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoFIM"))->setEditText(QStringLiteral("30/06/2021"));
    f.findChild<ValueCombo*>(QStringLiteral("CbSituacao"))->setValue(QStringLiteral("2"));
}

// a month of due dates alone (every situation): about 4,000 rows
void mes(TFrPesCheque& f)
{
    f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoINI"))->setEditText(QStringLiteral("01/06/2021"));
    f.findChild<MaskEdit*>(QStringLiteral("MeDtVenctoFIM"))->setEditText(QStringLiteral("30/06/2021"));
}

void todos(TFrPesCheque&) {}

// every cheque in the combo's other order (due date, then drawer)
void todosPorVencimento(TFrPesCheque& f)
{
    f.findChild<QComboBox*>(QStringLiteral("CbOrdem"))->setCurrentIndex(1);
}

void BM_PesquisaTipica(benchmark::State& state) { roda(state, tipica); }
void BM_PesquisaMes(benchmark::State& state) { roda(state, mes); }
void BM_PesquisaMes_SQLite(benchmark::State& state) { bare(state, mes); }

void BM_PesquisaTextoSilva(benchmark::State& state)
{
    roda(state, [](TFrPesCheque& f) { f.findChild<QLineEdit*>(QStringLiteral("EdTitular"))->setText(QStringLiteral("silva")); });
}

void BM_PesquisaTodos(benchmark::State& state) { roda(state, todos); }
void BM_PesquisaTodos_SQLite(benchmark::State& state) { bare(state, todos); }
void BM_PesquisaTodosPorVencimento(benchmark::State& state) { roda(state, todosPorVencimento); }
void BM_PesquisaTodosPorVencimento_SQLite(benchmark::State& state) { bare(state, todosPorVencimento); }

void BM_JuroDesconto5000(benchmark::State& state)
{
    TFrDescontoCheque& d = Forms::get<TFrDescontoCheque>();
    d.prepararAbertura({});
    MemTable& cd = d.CdCheques();
    const QDate base(2021, 6, 1);
    for (int i = 0; i < 5000; ++i) {
        const int r = cd.appendRow();
        cd.setValue(r, QStringLiteral("ID"), i + 1);
        cd.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(Currency::fromRaw(1000000 + int64_t(i) * 1234)));
        // Due dates run from 22 May (i = 0) to 18 September 2021 (i = 119). The clock is fixed at
        // 16 June, so 25 rows in each 120 fall before the current date.
        cd.setValue(r, QStringLiteral("Vencimento"), base.addDays(i % 120 - 10));
    }
    d.findChild<QLineEdit*>(QStringLiteral("EdTaxaJuro"))->setText(QStringLiteral("2,5"));
    // Clearing the values is inside the loop, so its 5,000 setValue calls count in the reported
    // time.
    for (auto _ : state) {
        // every row unvalued again, then "Gerar Valores"
        for (int r = 0; r < cd.rowCount(); ++r)
            cd.setValue(r, QStringLiteral("ValorJuroDesconto"), QVariant());
        d.BuGerarValoresClick();
    }
    state.counters["linhas"] = cd.rowCount();
}

} // namespace

BENCHMARK(BM_PesquisaTipica)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaMes_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaTextoSilva)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaTodos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PesquisaTodos_SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PesquisaTodosPorVencimento)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PesquisaTodosPorVencimento_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JuroDesconto5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith("--foto="))
            g_foto = QString::fromLocal8Bit(argv[i] + 7);
        else
            argv[j++] = argv[i];
    }
    argc = j;
    argv[argc] = nullptr;
    return bench::executar(argc, argv, [] {
        ScopedClock relogio(QDate(2021, 6, 16), QTime(8, 0));
        QTemporaryDir pasta;
        if (!pasta.isValid())
            return 1;
        std::fprintf(stderr, "processo vazio: %.0f MB residentes (pico %.0f MB)\n", bench::memoriaAtualMb(),
                     bench::memoriaPicoMb());
        std::fprintf(stderr, "preparando o banco (%d cheques)...\n", bench::cheques());
        BancoGrande::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha), Clientes, bench::cheques());
        auto dm = bench::abrirDm();
        std::fprintf(stderr, "banco aberto: %.0f MB residentes (pico %.0f MB)\n", bench::memoriaAtualMb(),
                     bench::memoriaPicoMb());
        AtualizarBd(false);
        // situations spread over the four of the seed, one drawer in twenty a Silva
        dm->ADOConnection1.exec(QStringLiteral("UPDATE Cheque SET cod_sit = 1 + id % 4"));
        dm->ADOConnection1.exec(QStringLiteral("UPDATE Cheque SET Nome = 'Maria da Silva ' || id WHERE id % 20 = 0"));
        {
            auto* f = static_cast<TFrPesCheque*>(Forms::get(QStringLiteral("TFrPesCheque")));
            if (!f) {
                Forms::registerClass<TFrPesCheque>();
                f = static_cast<TFrPesCheque*>(Forms::get(QStringLiteral("TFrPesCheque")));
            }
            f->v_cod_cli = 0;
            f->show();   // OnShow: combos, filters
            g_form = f;
            benchmark::RunSpecifiedBenchmarks();
            if (!g_foto.isEmpty()) {
                // every cheque listed, the form as the user sees it
                limpa(*f);
                f->ListarCheques();
                QCoreApplication::processEvents();
                f->grab().save(g_foto);
                // then by amount (a click on its title) and scrolled to the last row
                auto* grade = f->findChild<DbGrid*>(QStringLiteral("DBGrid1"));
                f->mecanismo().clicarTitulo(grade, grade->memModel()->viewColumn(QStringLiteral("Valor")));
                grade->scrollToBottom();
                QCoreApplication::processEvents();
                QString outra = g_foto;
                f->grab().save(outra.insert(outra.lastIndexOf(QLatin1Char('.')), QLatin1String("-valor")));
            }
            f->hide();
        }
        Forms::destroyAll();
        dm.reset();
        DM = nullptr;
        return 0;
    });
}
