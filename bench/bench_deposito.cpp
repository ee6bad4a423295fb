// The deposit on a database of 100,000 cheques (all pending after the schema
// steps): listing the pending cheques due in one month through the deposit
// form; moving 5,000 picked cheques with their log rows (the move service, one
// transaction); and the custody file of a deposit of 5,000 cheques through
// the remittance form (its list read, the file built and written).
//
//   build-rel/bin/bench_deposito

#include "BenchComum.h"
#include "BancoGrande.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/db/Query.h"
#include "base/ui/Dialogs.h"
#include "base/ui/MaskEdit.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/UnDeposito.h"
#include "portfolio/UnRemessaCustodia.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int Clientes = 20000;
constexpr int Picados = 5000;
using bench::Senha;
const QDate Hoje(2021, 6, 30);

// every box answers at once (OK), and the last text is kept
class Caixas : public DialogService {
public:
    int message(const MessageRequest& r) override
    {
        ultima = r.text;
        return r.defaultButton ? r.defaultButton : Dlg::Ok;
    }
    QString file(const FileRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    QString ultima;
};

Caixas g_caixas;

MovimentoCheques::Movimento deposito(int sitListada, int sitDestino)
{
    MovimentoCheques::Movimento m;
    m.codSitDestino = sitDestino;
    m.destino = QStringLiteral("Sicredi");
    m.codUsu = QStringLiteral("1");
    for (int id = 1; id <= Picados; ++id)
        m.cheques.push_back({id * (bench::cheques() / Picados), sitListada});
    return m;
}

void BM_ListarPendentesDoMes(benchmark::State& state)
{
    TFrDeposito f;
    f.show();   // fills the combos (situation 1)
    f.findChild<MaskEdit*>(QStringLiteral("DtIni"))->setEditText(QStringLiteral("01/06/2021"));
    f.findChild<MaskEdit*>(QStringLiteral("DtFim"))->setEditText(QStringLiteral("30/06/2021"));
    int linhas = 0;
    for (auto _ : state) {
        f.BuListarClick();
        linhas = f.CdChPendentes().rowCount();
    }
    state.counters["cheques"] = linhas;
    f.hide();
}

// moves and log rows of 5,000 cheques, back and forth between situations 1 and 2
void BM_Depositar5000(benchmark::State& state)
{
    Query(QStringLiteral("UPDATE Cheque SET cod_sit = 1")).exec();   // each run starts from pending
    int de = 1, para = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MovimentoCheques::mover(deposito(de, para)));
        std::swap(de, para);
    }
    state.counters["cheques"] = Picados;
}

void BM_Remessa5000(benchmark::State& state)
{
    // one deposit of 5,000 cheques today to situation 3
    Query(QStringLiteral("UPDATE Cheque SET cod_sit = 1")).exec();
    Query(QStringLiteral("DELETE FROM LogCheque WHERE COD_SIT_DESTINO = 3")).exec();
    // the generator writes accounts with a check digit after "-", which the file refuses
    Query(QStringLiteral("UPDATE Cheque SET Conta = replace(Conta, '-', ''), FComp = '018', FTipificacao = '5'")).exec();
    MovimentoCheques::mover(deposito(1, 3));
    TFrRemessaCustodia f;
    f.DataDeposito = Hoje;
    f.COD_SIT_DESTINO = 3;
    auto* conta = f.findChild<QLineEdit*>(QStringLiteral("EdConta"));
    auto* nome = f.findChild<QLineEdit*>(QStringLiteral("EdNome"));
    auto* gerar = f.findChild<QPushButton*>(QStringLiteral("BuGerarRemessa"));
    for (auto _ : state) {
        // showing again reads the deposit's list; then the file is made
        f.hide();
        f.show();
        conta->setText(QStringLiteral("12345"));
        nome->setText(QStringLiteral("Empresa"));
        gerar->click();
    }
    f.hide();
    state.counters["cheques"] = f.CdCheques().rowCount();
    if (g_caixas.ultima != QLatin1String("Terminou"))
        state.SkipWithError(g_caixas.ultima.toStdString().c_str());
    const QString arq = AppPaths::programFolder() + QStringLiteral("Remessa_Banco748/MVTO3006.TXT");
    state.counters["bytes"] = double(QFileInfo(arq).size());
}

} // namespace

BENCHMARK(BM_ListarPendentesDoMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Depositar5000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Remessa5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        ScopedClock relogio(Hoje, QTime(10, 0));
        Dialogs::install(&g_caixas);
        QTemporaryDir pasta;
        if (!pasta.isValid())
            return 1;
        std::fprintf(stderr, "preparando o banco (%d cheques)...\n", bench::cheques());
        BancoGrande::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha), Clientes, bench::cheques());
        auto dm = bench::abrirDm();
        AtualizarBd(false);
        dm->CodUsu = QStringLiteral("1");
        benchmark::RunSpecifiedBenchmarks();
        Dialogs::install(nullptr);
        DM = nullptr;
        return 0;
    });
}
