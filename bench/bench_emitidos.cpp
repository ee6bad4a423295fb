// The issued cheques on the generator's database (100,000 received cheques,
// 50,000 titles, 50,000 cash-book movements) plus 50,000 issued cheques on 20
// accounts. Goals: the proposal <= 5 ms; the lookup <= 5 ms; an account of
// 2,500 listed with both totals <= 100 ms; a series of 60 instalments (the
// copy of the saved cheque, in one transaction) <= 100 ms; the search of all
// <= 300 ms, of one due month <= 30 ms; the report of every account to PDF <= 6 s.
//
//   build-rel/bin/bench_emitidos

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/report/ReportOutput.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/ChequesEmitidos.h"
#include "cashbook/UnChequeEmitido.h"
#include "cashbook/UnPesquisaChequeEmitidos.h"
#include "cashbook/UnRelChequeEmi.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/SerieParcelas.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bench::Senha;

// The main function fills the database, shows three forms and leaves pointers to them in globals,
// through which the benchmarks call the forms' methods. Filters are set before the timed loops.
// Reports end in an output service that renders them to a PDF file and keeps the page count. The
// database is shared by all runs, so the benchmark that writes to it deletes its rows again.
constexpr int Clientes = 10000;
constexpr int Cheques = 100000;
constexpr int Titulos = 50000;
constexpr int Movimentos = 50000;
constexpr int Contas = 20;
// Must stay a multiple of the number of accounts for equal shares. Row i goes to account 1 + i %
// 20 with number 1 + i / 20: row 24,679 is cheque 1234 of account 20, and each account gets the
// numbers 1 to 2,500.
constexpr int Emitidos = 50000;

// Takes the place of the screen and the printer while installed. A preview is sent down the same
// path as a print, so either request costs a full rendering. Each report overwrites the one
// before, and the folder is removed with the object.
class ParaPdf : public report::OutputService {
public:
    void preview(report::Report& r) override { print(r); }
    void print(report::Report& r) override
    {
        r.renderToPdf(dir_.filePath(QStringLiteral("r.pdf")));
        paginas = r.pageCount();
    }
    int paginas = 0;

private:
    QTemporaryDir dir_;
};

// These four pointers own nothing. They point at a local of the main function and at forms held by
// the registry, so they are good only while the benchmarks run.
ParaPdf* saida = nullptr;
TFrChequeEmitido* cheques = nullptr;
TFrPesChequeEmitidos* pesquisa = nullptr;
TFrRelChequeEmi* relatorio = nullptr;

void BM_Proposta(benchmark::State& state)
{
    auto* numero = cheques->findChild<QLineEdit*>(QStringLiteral("EdNumCheque"));
    for (auto _ : state)
        cheques->EdNumChequeEnter();
    state.SetLabel(numero->text().toStdString());
}

void BM_Consulta(benchmark::State& state)
{
    auto* numero = cheques->findChild<QLineEdit*>(QStringLiteral("EdNumCheque"));
    for (auto _ : state) {
        // Setting the text is part of the timed pass. The number exists on every account, since
        // each has 1 to 2,500, so this measures a lookup that finds its cheque.
        numero->setText(QStringLiteral("1234"));
        cheques->EdNumChequeExit();
    }
}

void BM_ContaComTotais(benchmark::State& state)
{
    // No account is chosen here: the list is for whichever one the form holds at this point.
    for (auto _ : state)
        cheques->ListarCheques();
    state.counters["linhas"] = cheques->CdListaCheques.rowCount();
}

// a series of 60 from a saved cheque of account 1: the copy of its columns, in one transaction
void BM_Serie60(benchmark::State& state)
{
    // The model cheque. Its number lies far above the generated 1 to 2,500, so the series can't
    // collide with them and can be deleted by number range alone.
    DM->ADOConnection1.exec(QStringLiteral(
        "INSERT INTO ChequeEmi (COD_CON, Cheque, Destino, Emissao, Vencimento, Valor, cod_sit, COD_FOR, NRO_PARCELA, "
        "TOTAL_PARCELAS) VALUES (1, 900000, 'Reforma', '2021-06-16 00:00:00', '2021-07-10 00:00:00', 10, 1, 7, 1, 60)"));
    // Read once, outside the timing, and used as the source of every pass.
    const Query salvo = ChequesEmitidos::salvo(1, 900000);
    std::vector<SerieParcelas::Linha> linhas;
    for (int i = 1; i <= 60; ++i)
        linhas.push_back({i, 900000 + i - 1, Currency::parse(QStringLiteral("10")), QDate(2021, 7, 10).addMonths(i - 1)});
    int gravados = 0;
    for (auto _ : state) {
        WriteTransaction t;
        gravados = ChequesEmitidos::gravarSerie(t, salvo, linhas).gravados;
        // The commit is timed as well, since it is part of what saving a series costs.
        t.commit();
        state.PauseTiming();
        // The strict ">" keeps the model and removes only the copies, so the next pass has the
        // same rows to insert. The timer is stopped because this is no part of saving.
        DM->ADOConnection1.exec(QStringLiteral("DELETE FROM ChequeEmi WHERE COD_CON = 1 AND Cheque > 900000"));
        state.ResumeTiming();
    }
    // Here ">=" removes the model too. The library may call the function several times while it
    // settles the number of passes, and each call inserts the model again.
    DM->ADOConnection1.exec(QStringLiteral("DELETE FROM ChequeEmi WHERE COD_CON = 1 AND Cheque >= 900000"));
    state.counters["inseridos"] = gravados;
}

void BM_PesquisaTodos(benchmark::State& state)
{
    // The form stays open between benchmarks, so choices left in these combos would narrow the
    // search.
    bench::limparFiltros(*pesquisa, {"CbConta", "CbSituacao", "CbDestinatario"});
    for (auto _ : state)
        pesquisa->ListarCheques();
    state.counters["linhas"] = pesquisa->CdListaCheques().rowCount();
}

void BM_PesquisaMes(benchmark::State& state)
{
    bench::limparFiltros(*pesquisa, {"CbConta", "CbSituacao", "CbDestinatario"});
    // Due dates are spread over 1,461 days from 1 June 2019, and June 2021 covers offsets 731 to
    // 760. The 50,000 rows make 34 full rounds and a rest that ends at offset 325, so 34 x 30 =
    // 1,020 cheques fall due in this month.
    pesquisa->findChild<MaskEdit*>(QStringLiteral("MeDtVenctoINI"))->setEditText(QStringLiteral("01/06/2021"));
    pesquisa->findChild<MaskEdit*>(QStringLiteral("MeDtVenctoFIM"))->setEditText(QStringLiteral("30/06/2021"));
    for (auto _ : state)
        pesquisa->ListarCheques();
    state.counters["linhas"] = pesquisa->CdListaCheques().rowCount();
}

void BM_RelatorioTodasPdf(benchmark::State& state)
{
    relatorio->findChild<ValueCombo*>(QStringLiteral("CbConta"))->setCurrentIndex(0);
    for (auto _ : state)
        relatorio->Listar(false);
    state.counters["paginas"] = saida->paginas;
}

BENCHMARK(BM_Proposta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Consulta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContaComTotais)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Serie60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaTodos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaMes)->Unit(benchmark::kMillisecond);
// One pass is fixed because a single report may take seconds; otherwise the library would choose
// the count itself.
BENCHMARK(BM_RelatorioTodasPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fetches a form by class name and registers its class first if the registry doesn't know it. The
// cast is unchecked, so the name and T must be the same class.
template <class T>
T* forma(const char* nome)
{
    if (!Forms::get(QLatin1String(nome)))
        Forms::registerClass<T>();
    return static_cast<T*>(Forms::get(QLatin1String(nome)));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        ScopedClock relogio(QDate(2021, 6, 16), QTime(8, 0));
        QTemporaryDir pasta;
        if (!pasta.isValid())
            return 1;
        std::fprintf(stderr, "preparando o banco (%d cheques, %d títulos, %d movimentos, %d cheques emitidos)...\n",
                     Cheques, Titulos, Movimentos, Emitidos);
        BancoGrande::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha), Clientes, Cheques);
        auto dm = bench::abrirDm();
        AtualizarBd(false);
        {
            // The block ends the transaction and its query before the next statements run on the
            // same connection.
            WriteTransaction t(&dm->ADOConnection1);
            Query q(&dm->ADOConnection1);
            bench::criarTitulos(q, Titulos, Clientes);
            // The query is handed on to other generators, so the parameters of the titles are
            // dropped first.
            q.clearParams();
            bench::criarCaixas(q);
            bench::criarMovimentosCaixa(q, Movimentos);
            t.commit();
        }
        // Accounts 1 to 20, the same range that the cheques below refer to with 1 + i % 20.
        dm->ADOConnection1.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO CONTA (COD_CON, NOMEC_CON, NOMEBAN_CON, AGENCIA_CON, CONTA_CON) "
            "SELECT i, 'Correntista ' || i, 'Banco ' || i, '0' || i, '1000' || i FROM n")
                                    .arg(Contas));
        // 2,500 cheques per account, due dates over four years, registered in order
        dm->ADOConnection1.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
            "INSERT INTO ChequeEmi (COD_CON, Cheque, Destino, Emissao, Vencimento, Valor, cod_sit, COD_FOR, "
            "NRO_PARCELA, TOTAL_PARCELAS) "
            "SELECT 1 + i % %2, 1 + i / %2, 'Pagamento ' || i, '2019-05-01 00:00:00', "
            "date('2019-06-01', '+' || (i % 1461) || ' days') || ' 00:00:00', round((i % 9973) * 1.37, 2), "
            "1 + i % 3, 1 + i % 500, 1, 1 FROM n")
                                    .arg(Emitidos)
                                    .arg(Contas));
        // Comes after the bulk inserts, so the indexes made here need no upkeep row by row during
        // the load.
        Indices::CriarIndices(&dm->ADOConnection1);
        ParaPdf pdf;
        saida = &pdf;
        report::installOutput(&pdf);
        cheques = forma<TFrChequeEmitido>("TFrChequeEmitido");
        pesquisa = forma<TFrPesChequeEmitidos>("TFrPesChequeEmitidos");
        relatorio = forma<TFrRelChequeEmi>("TFrRelChequeEmi");
        cheques->show();
        pesquisa->show();
        relatorio->show();
        benchmark::RunSpecifiedBenchmarks();
        cheques->hide();
        pesquisa->hide();
        relatorio->hide();
        // The service is a local object, so it is uninstalled before it goes. The forms are then
        // destroyed while the data module is still there, and the global pointer is cleared last.
        report::installOutput(nullptr);
        Forms::destroyAll();
        dm.reset();
        DM = nullptr;
        return 0;
    });
}
