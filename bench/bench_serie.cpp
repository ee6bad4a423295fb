// The series assistants on a large database (10,000 clients, 100,000 cheques,
// 50,000 titles). Goals: generating 360 rows into the grid <= 20 ms; copying
// 120 cheques (checks, interest, inserts) <= 100 ms; copying 120 titles <= 100 ms.

#include "BenchComum.h"
#include "BancoMovimentado.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/CalculoJuro.h"
#include "portfolio/Cheques.h"
#include "portfolio/EntradaRecebida.h"
#include "portfolio/SerieParcelas.h"
#include "portfolio/Titulos.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnChequeAssistente.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using bench::Respostas;

// Default sizes, read by both preenche and criaTitulos, so the titles' client codes are spread
// over the client count the filling was given.
const BancoMovimentado::Tamanho tamanho;
// Set only while main's inner block runs the benchmarks, null before and after. The interest
// callback of BM_Copiar120Cheques dereferences it without a test.
TFrCheque* cheque = nullptr;

void criaTitulos(Connection& con)
{
    using namespace BancoMovimentado;
    sqlite3* db = con.handle();
    // One explicit transaction around the loop: without it SQLite would commit each of the 50,000
    // inserts on its own.
    executa(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = prepara(db, "INSERT INTO TITULO (COD_CLI, COD_SIT, COD_ORI, NUM_TIT, Emissao, Vencimento, Valor, "
                                   "nome, percJuro, PercMulta, ValorTaxa, Operador) VALUES (?, 1, 1, ?, "
                                   "'2024-01-01 00:00:00', '2024-02-01 00:00:00', 100.5, 'Emitente', 2, 2, 0, 1)");
    for (int i = 1; i <= 50000; ++i) {
        // Codes run from 1 to tamanho.clientes, never 0. With 10,000 clients, i = 9999 gives 10000
        // and i = 10000 gives 1 again, so every client ends up with five titles.
        sqlite3_bind_int(st, 1, 1 + i % tamanho.clientes);
        texto(st, 2, QString::number(i));
        passo(db, st);
    }
    sqlite3_finalize(st);
    executa(db, "COMMIT");
}

// Both copy benchmarks call this before their timing loop, so generating the rows is not part of
// their measured time.
std::vector<SerieParcelas::Linha> serie(qint64 primeiro, int n, int primeiraOrdem)
{
    SerieParcelas::Pedido p;
    p.primeiroNumero = primeiro;
    p.valor = Currency::parse(QStringLiteral("250"));
    p.base = QDate(2024, 1, 31);
    p.total = n;
    p.intervalo = QStringLiteral("30");
    p.dias = 30;
    p.primeiraOrdem = primeiraOrdem;
    return SerieParcelas::gerar(p);
}

QVariant primeiro(const char* sql)
{
    Query q(QString::fromLatin1(sql), &DM->ADOConnection1);
    q.open();
    return q.field(0).value();
}

void BM_Gerar360NaGrade(benchmark::State& state)
{
    // The form comes from the registry, so main must register its class before the benchmarks run.
    // Fetching and preparing it stay outside the timing; each iteration is only the click on the
    // prepared form.
    TFrChequeAssistente& a = Forms::get<TFrChequeAssistente>();
    a.preparar(1, Currency::parse(QStringLiteral("250")), QDate(2024, 1, 31), 360, Currency());
    for (auto _ : state)
        a.BuOKClick();
    state.SetLabel("360 monthly rows into the list, the grid and the totals");
}
BENCHMARK(BM_Gerar360NaGrade)->Unit(benchmark::kMillisecond);

void BM_Copiar120Cheques(benchmark::State& state)
{
    const QVariant id = primeiro("SELECT id FROM Cheque ORDER BY id LIMIT 1");
    const std::vector<SerieParcelas::Linha> ls = serie(800001, 121, 1);
    for (auto _ : state) {
        // Each iteration copies the same numbers, so its inserts are rolled back; otherwise the
        // next iteration would meet them already stored. Opening the transaction and rolling it
        // back count in the measured time.
        WriteTransaction t(&DM->ADOConnection1);
        const Cheques::CopiaSerie c =
            Cheques::copiarSerie(t, id, ls, true, [](TableRecord& r) { cheque->CalcularJuro(r); });
        benchmark::DoNotOptimize(c.gravados);
        t.rollback();
    }
    state.SetLabel("121 rows (the first the saved cheque): checks, interest, inserts");
}
BENCHMARK(BM_Copiar120Cheques)->Unit(benchmark::kMillisecond);

void BM_Copiar120Titulos(benchmark::State& state)
{
    const QVariant id = primeiro("SELECT ID_TIT FROM TITULO ORDER BY ID_TIT LIMIT 1");
    const std::vector<SerieParcelas::Linha> ls = serie(900001, 121, 2);
    for (auto _ : state) {
        WriteTransaction t(&DM->ADOConnection1);
        // Unlike the cheque benchmark, no form is involved: the interest input is taken from the
        // record itself, and of the result only valorFinal is written back to it.
        const int n = Titulos::copiarSerie(t, id, ls, [](TableRecord& r) {
            const CalculoJuro::Resultado res = CalculoJuro::CalcularJuro(EntradaRecebida::entradaJuro(r, true));
            r.setField(QStringLiteral("ValorFinal"), QVariant::fromValue(res.valorFinal));
        });
        benchmark::DoNotOptimize(n);
        t.rollback();
    }
    state.SetLabel("120 titles: one indexed lookup, interest and insert each");
}
BENCHMARK(BM_Copiar120Titulos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        // Declared first, so destroyed last: the folder with the database is removed after dm and
        // respostas are gone.
        QTemporaryDir dir;
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        Respostas respostas;
        Dialogs::install(&respostas);
        auto dm = bench::abrirDm();
        AtualizaBanco(0);
        BancoMovimentado::preenche(DM->ADOConnection1, tamanho);
        criaTitulos(DM->ADOConnection1);
        // Runs after both bulk loads, so the inserts above do not have to maintain the indexes it
        // adds.
        Indices::CriarIndices(&DM->ADOConnection1);
        // The settings are written straight to the table, so QrConfig has to be refreshed before
        // the interest variables are updated, and both must happen before any interest is
        // calculated.
        DM->ADOConnection1.exec(QStringLiteral("UPDATE Config SET UsarCobranca = 1, UsarLimite = 1, "
                                               "CampoJuro = 'Vencimento', PercJuroMes = 2"));
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
        DM->CodUsu = QStringLiteral("1");
        Forms::registerClass<TFrChequeAssistente>();
        {
            // The block destroys this form before the registry's forms, and while the data module
            // is still alive.
            TFrCheque f;
            cheque = &f;
            benchmark::RunSpecifiedBenchmarks();
            cheque = nullptr;
        }
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
