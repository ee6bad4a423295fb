// The title entry form on a large database (10,000 clients, 100,000 cheques,
// 200,000 log rows and 50,000 titles). Goals: leaving the number <= 10 ms;
// leaving the client with its refreshes (title list, totals per situation,
// today's titles, returned titles) <= 50 ms.

#include "BenchComum.h"
#include "BancoMovimentado.h"
#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/UnTitulo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bench::Respostas;

// Times what the title entry form does when the user leaves the client field or the number field,
// on a database filled beforehand. main creates and fills the database, sets the interest
// configuration and points form at a local TFrTitulo for the length of the run. Each benchmark
// types into the form's own edits and calls the exit handler directly, so the form carries its
// state from one pass to the next.
const BancoMovimentado::Tamanho tamanho;
constexpr int Titulos = 50000;
TFrTitulo* form = nullptr;

// 50,000 titles: five per client, numbered 1..50,000; one in ten returned
void criaTitulos(Connection& con)
{
    using namespace BancoMovimentado;
    sqlite3* db = con.handle();
    // Takes the write lock at once and keeps all the inserts in one transaction, instead of a
    // commit for each title.
    executa(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = prepara(db, "INSERT INTO TITULO (COD_CLI, COD_SIT, COD_ORI, NUM_TIT, Emissao, Vencimento, Valor, "
                                   "nome, CPF, percJuro, PercMulta, ValorTaxa, Operador) VALUES (?, ?, 1, ?, ?, ?, ?, ?, "
                                   "?, 2, 2, 0, 1)");
    const QDate inicio(2020, 1, 1);
    for (int i = 1; i <= Titulos; ++i) {
        const QDate emissao = inicio.addDays(i % 1500);
        // The number and lookup benchmarks repeat this formula to know a title's owner, so change
        // them together. With 10,000 clients, title 12345 belongs to client 2346.
        sqlite3_bind_int(st, 1, 1 + i % tamanho.clientes);
        sqlite3_bind_int(st, 2, i % 10 == 0 ? 3 : 1);
        texto(st, 3, QString::number(i));
        texto(st, 4, emissao.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        // Due 30 to 89 days after the issue date.
        texto(st, 5, emissao.addDays(30 + i % 60).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        sqlite3_bind_double(st, 6, double(100 + i % 5000) + 0.5);
        texto(st, 7, QStringLiteral("Emitente %1").arg(i));
        texto(st, 8, QStringLiteral("111.444.777-35"));
        passo(db, st);
    }
    sqlite3_finalize(st);
    executa(db, "COMMIT");
}

// findChild returns null when no child has that name, so n must be the object name of one of the
// form's line edits.
QLineEdit* ed(const char* n)
{
    return form->findChild<QLineEdit*>(QString::fromLatin1(n));
}

void BM_SaidaDoCliente(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // Jumps about instead of walking the clients in order: 1, 7920, 5839 and so on. 7919
        // shares no factor with 10,000, so no client repeats before all have been visited.
        ed("EdCodCli")->setText(QString::number(1 + (i * 7919) % tamanho.clientes));
        form->EdCodCliExit();
        ++i;
    }
    state.SetLabel("title list, totals per situation, today's titles, returned titles");
}
BENCHMARK(BM_SaidaDoCliente)->Unit(benchmark::kMillisecond);

void BM_SaidaDoNumeroExistente(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // the number's own client: the lookup alone, no switch of client
        const int n = 1 + (i * 7919) % Titulos;
        ed("EdCodCli")->setText(QString::number(1 + n % tamanho.clientes));
        ed("EdDocNum")->setText(QString::number(n));
        form->EdDocNumExit();
        ++i;
    }
    // Drops the edit left open by the last title, because the next benchmark uses the same form.
    form->QrTbTitulo().cancel();
    state.SetLabel("an existing title loaded with its interest");
}
BENCHMARK(BM_SaidaDoNumeroExistente)->Unit(benchmark::kMillisecond);

void BM_SaidaDoNumeroNovo(benchmark::State& state)
{
    ed("EdCodCli")->setText(QStringLiteral("42"));
    // Set directly so that the form already counts 42 as its current client, without running the
    // client field's exit and its refreshes.
    form->Cliente = QStringLiteral("42");
    int i = 0;
    for (auto _ : state) {
        // Stored titles end at 50,000, so numbers from 900,000 up are not among them.
        ed("EdDocNum")->setText(QString::number(900000 + i));
        form->EdDocNumExit();
        ++i;
    }
    form->QrTbTitulo().cancel();
    state.SetLabel("a new number: appended with the client's newest emitter");
}
BENCHMARK(BM_SaidaDoNumeroNovo)->Unit(benchmark::kMillisecond);

void BM_SaidaDoNumeroDeOutroCliente(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        const int n = 1 + (i * 7919) % Titulos;
        // One client past the owner, wrapping at the end, so the two never match: title 7920
        // belongs to 7921 and 7922 is typed; title 9999 belongs to 10000 and 1 is typed.
        ed("EdCodCli")->setText(QString::number(1 + (n + 1) % tamanho.clientes));
        ed("EdDocNum")->setText(QString::number(n));
        form->EdDocNumExit();
        ++i;
    }
    form->QrTbTitulo().cancel();
    state.SetLabel("another client's title: the client field switches with its refreshes");
}
BENCHMARK(BM_SaidaDoNumeroDeOutroCliente)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        QTemporaryDir dir;
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        Respostas respostas;
        // Installed before the data module opens, so dialogs raised from here on go to respostas.
        // It must stay alive until install(nullptr) below.
        Dialogs::install(&respostas);
        auto dm = bench::abrirDm();
        AtualizaBanco(0);
        BancoMovimentado::preenche(DM->ADOConnection1, tamanho);
        criaTitulos(DM->ADOConnection1);
        // Comes after the bulk inserts, so they do not have to maintain the indexes it adds.
        Indices::CriarIndices(&DM->ADOConnection1);
        DM->ADOConnection1.exec(QStringLiteral("UPDATE Config SET UsarCobranca = 1, CampoJuro = 'Emissao', PercJuroMes = 2"));
        // The UPDATE went straight to the database, so the open query is refreshed first and the
        // interest variables are then recalculated.
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
        DM->CodUsu = QStringLiteral("1");
        {
            TFrTitulo f;
            form = &f;
            f.QuemChamou = QStringLiteral("Menu");
            benchmark::RunSpecifiedBenchmarks();
            // f is about to be destroyed, so the global pointer must not outlive it. The inner
            // block also ends the form while the data module still exists.
            form = nullptr;
        }
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
