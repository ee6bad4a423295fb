// The issued cheques on the generator's database (100,000 received cheques)
// plus 50,000 issued cheques on 20 accounts: the proposal, the lookup, an
// account of 2,500 listed with both totals, 60 instalments inserted in one
// transaction, the search of all and of one due month, the report of every
// account to PDF.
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
#include "cashbook/UnChequeEmitido.h"
#include "cashbook/UnPesquisaChequeEmitidos.h"
#include "cashbook/UnRelChequeEmi.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bench::Senha;

constexpr int Contas = 20;
constexpr int Emitidos = 50000;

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
        numero->setText(QStringLiteral("1234"));
        cheques->EdNumChequeExit();
    }
}

void BM_ContaComTotais(benchmark::State& state)
{
    for (auto _ : state)
        cheques->ListarCheques();
    state.counters["linhas"] = cheques->CdListaCheques.rowCount();
}

// what a series of 60 writes: the inserts (and their trigger) in one transaction
void BM_Serie60(benchmark::State& state)
{
    for (auto _ : state) {
        WriteTransaction t;
        Query q(QStringLiteral("INSERT INTO ChequeEmi (COD_CON, Cheque, Vencimento, Valor, cod_sit, NRO_PARCELA, "
                               "TOTAL_PARCELAS) VALUES (1, :n, '2030-01-10 00:00:00', 10, 1, :p, 60)"));
        for (int i = 1; i <= 60; ++i) {
            q.setParam(QStringLiteral("n"), 900000 + i);
            q.setParam(QStringLiteral("p"), i);
            q.exec();
        }
        t.commit();
        state.PauseTiming();
        DM->ADOConnection1.exec(QStringLiteral("DELETE FROM ChequeEmi WHERE COD_CON = 1 AND Cheque > 900000"));
        state.ResumeTiming();
    }
}

void BM_PesquisaTodos(benchmark::State& state)
{
    bench::limparFiltros(*pesquisa, {"CbConta", "CbSituacao", "CbDestinatario"});
    for (auto _ : state)
        pesquisa->ListarCheques();
    state.counters["linhas"] = pesquisa->CdListaCheques().rowCount();
}

void BM_PesquisaMes(benchmark::State& state)
{
    bench::limparFiltros(*pesquisa, {"CbConta", "CbSituacao", "CbDestinatario"});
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
BENCHMARK(BM_RelatorioTodasPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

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
        std::fprintf(stderr, "preparando o banco (%d cheques emitidos)...\n", Emitidos);
        BancoGrande::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha), 10000, 100000);
        auto dm = bench::abrirDm();
        AtualizarBd(false);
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
        report::installOutput(nullptr);
        Forms::destroyAll();
        dm.reset();
        DM = nullptr;
        return 0;
    });
}
