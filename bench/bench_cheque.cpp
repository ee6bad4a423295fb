// The cheque entry form on a large database (100,000 cheques, 10,000 clients,
// 200,000 log rows). Goals: leaving the client code with all its refreshes
// <= 50 ms; the cheque lookup on leaving the number <= 10 ms; OK on a changed
// cheque with its log <= 50 ms. The interest rule's own goal is in bench_juro.

#include "BenchComum.h"
#include "BancoMovimentado.h"
#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/db/TableRecord.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/UnCheque.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bench::Respostas;

const BancoMovimentado::Tamanho tamanho;
// Points at the form on main's stack while the benchmarks run and is null outside that time.
TFrCheque* form = nullptr;

// The result is used unchecked, so n must name an existing line edit of the form.
QLineEdit* ed(const char* n)
{
    return form->findChild<QLineEdit*>(QString::fromLatin1(n));
}

// Setting text from code does not run the exit handlers; callers invoke EdnumChqExit themselves
// once all four fields are filled.
void poeConta(const BancoMovimentado::ChequeGerado& c)
{
    ed("EdBan")->setText(c.banco);
    ed("EdAgencia")->setText(c.agencia);
    ed("EdConta")->setText(c.conta);
    ed("EdnumChq")->setText(c.numero);
}

void BM_SaidaDoCliente(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // 7919 is prime and does not divide 10,000, so all clients are visited before one repeats,
        // in scattered order: 1, 7920, 5839. The cheque benchmarks use the same stride.
        ed("EdCodCli")->setText(QString::number(1 + (i * 7919) % tamanho.clientes));
        form->EdCodCliExit();
        ++i;
    }
    state.SetLabel("lists, limits, returned cheques, newest cheque");
}
BENCHMARK(BM_SaidaDoCliente)->Unit(benchmark::kMillisecond);

void BM_BuscaChequeExistente(benchmark::State& state)
{
    ed("EdCodCli")->clear();
    int i = 0;
    for (auto _ : state) {
        poeConta(BancoMovimentado::cheque((i * 7919) % tamanho.cheques, tamanho));
        form->EdnumChqExit();
        ++i;
    }
    DM->QrCheque.cancel();
}
BENCHMARK(BM_BuscaChequeExistente)->Unit(benchmark::kMillisecond);

void BM_BuscaChequeNovo(benchmark::State& state)
{
    ed("EdCodCli")->clear();
    int i = 0;
    for (auto _ : state) {
        BancoMovimentado::ChequeGerado c = BancoMovimentado::cheque((i * 7919) % tamanho.cheques, tamanho);
        // Generated numbers end at "008995", so this one matches no stored cheque.
        c.numero = QStringLiteral("999999");   // a known account, a new number
        poeConta(c);
        form->EdnumChqExit();
        ++i;
    }
    DM->QrCheque.cancel();
}
BENCHMARK(BM_BuscaChequeNovo)->Unit(benchmark::kMillisecond);

// Only BuOKClick is timed. With the timer paused, each iteration loads a stored cheque through the
// number's exit handler and then changes it; the changes must follow the load, which works on the
// same record.
void BM_OKChequeAlterado(benchmark::State& state)
{
    form->Tag = 1;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ed("EdCodCli")->clear();
        poeConta(BancoMovimentado::cheque((i * 7919) % tamanho.cheques, tamanho));
        form->EdnumChqExit();
        form->findChild<MaskEdit*>(QStringLiteral("MeDtVencto"))->setEditText(QStringLiteral("30/12/2024"));
        ed("EdCorrentista")->setText(QStringLiteral("Correntista"));
        // Moves the situation to the next of 1 to 4, with 4 going back to 1. The new value always
        // differs from the old, so every OK has a change to save.
        DM->QrCheque.setField(QStringLiteral("cod_sit"), 1 + (DM->QrCheque.field(QStringLiteral("cod_sit")).asInteger() % 4));
        state.ResumeTiming();
        form->BuOKClick();
        ++i;
    }
    state.SetLabel("situation changed: cheque, LogCheque and MOVCONTA in one transaction");
}
BENCHMARK(BM_OKChequeAlterado)->Unit(benchmark::kMillisecond);

// the wrapper on a record of its own, as the interest search and the series
// assistant call it (no control follows that record)
void BM_CalcularJuroNoForm(benchmark::State& state)
{
    TableRecord r(QStringLiteral("Cheque"), QStringLiteral("id"), &DM->ADOConnection1);
    // The generated ids run from 1 to 100,000, so this row exists; it is the cheque of index 4241.
    r.open(QStringLiteral("WHERE id = 4242"));
    r.edit();
    for (auto _ : state)
        form->CalcularJuro(r);
    state.SetItemsProcessed(state.iterations());
    // Drops the computed values instead of saving them.
    r.cancel();
}
BENCHMARK(BM_CalcularJuroNoForm);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        QTemporaryDir dir;
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        // Installed by address, so it must outlive its use: it is declared before the module and
        // the form, and uninstalled before this function returns. It answers boxes that would
        // otherwise wait for a user.
        Respostas respostas;
        Dialogs::install(&respostas);
        auto dm = bench::abrirDm();
        // The schema steps come before the rows, whose inserts name columns the steps provide, and
        // the indexes are created over the filled tables.
        AtualizaBanco(0);
        BancoMovimentado::preenche(DM->ADOConnection1, tamanho);
        Indices::CriarIndices(&DM->ADOConnection1);
        DM->ADOConnection1.exec(QStringLiteral("UPDATE Config SET UsarCobranca = 1, UsarLimite = 1, PercJuroMes = 2"));
        // The UPDATE went around QrConfig, so the record is read again before the interest
        // variables are recomputed from the configuration.
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
        DM->CodUsu = QStringLiteral("1");
        {
            // The inner block destroys the form while the data module is still alive, before the
            // remaining forms are destroyed.
            TFrCheque f;
            form = &f;
            f.QuemChamou = QStringLiteral("Menu");
            benchmark::RunSpecifiedBenchmarks();
            form = nullptr;
        }
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
