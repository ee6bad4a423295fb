// The export and import of cheques between installations over 100,000 cheques
// (10,000 clients). Goals: the export of all (search + file) <= 5 s; opening
// that file <= 3 s; importing it into an empty installation <= 10 s, into its
// own (all ignored) <= 5 s; a file of 1,000 new cheques into the full
// database <= 0.5 s.

#include "BenchComum.h"
#include "BancoMovimentado.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/IntercambioCheques.h"
#include "core/PacoteCheques.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "core/UnSincroniza.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// answers every box with OK and every file dialog with the path set here
class Escolhas : public bench::Respostas {
public:
    QString file(const FileRequest&) override { return caminho; }
    QString caminho;
};

Escolhas escolhas;
TFrSincronizar* form = nullptr;
QString pasta;
QString arquivo;       // the export of every cheque
QString arquivoMil;    // 1,000 cheques this database does not hold

void clica(const char* nome)
{
    form->findChild<QPushButton*>(QLatin1String(nome))->click();
}

void abre(const QString& caminho)
{
    escolhas.caminho = caminho;
    clica("BuAbrir");
}

void BM_ExportarTodos(benchmark::State& state)
{
    escolhas.caminho = pasta;
    for (auto _ : state) {
        form->BuExportarClick();
        benchmark::DoNotOptimize(form->CdListaCheques.rowCount());
    }
    state.counters["cheques"] = form->CdListaCheques.rowCount();
    state.counters["MB"] = double(QFile(arquivo).size()) / 1e6;
}
BENCHMARK(BM_ExportarTodos)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AbrirArquivo(benchmark::State& state)
{
    for (auto _ : state)
        abre(arquivo);
    state.counters["cheques"] = double(form->arquivo().linhas.size());
}
BENCHMARK(BM_AbrirArquivo)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportarNaPropria(benchmark::State& state)
{
    abre(arquivo);
    for (auto _ : state)
        form->BuImportarClick();
}
BENCHMARK(BM_ImportarNaPropria)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportarMilNaCheia(benchmark::State& state)
{
    abre(arquivoMil);
    for (auto _ : state) {
        form->BuImportarClick();
        state.PauseTiming();
        DM->ADOConnection1.exec(QStringLiteral("DELETE FROM Cheque WHERE Cheque LIKE 'N%'"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportarMilNaCheia)->Unit(benchmark::kMillisecond)->Iterations(5);

// the last one: the data module moves to an installation without cheques
void BM_ImportarNaVazia(benchmark::State& state)
{
    abre(arquivo);
    for (auto _ : state) {
        state.PauseTiming();
        DM->ADOConnection1.exec(QStringLiteral("DELETE FROM Cheque"));
        DM->ADOConnection1.exec(QStringLiteral("DELETE FROM Cliente"));
        state.ResumeTiming();
        form->BuImportarClick();
    }
    state.counters["cheques"] = double(form->arquivo().linhas.size());
}
BENCHMARK(BM_ImportarNaVazia)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,000 cheques of the full file under numbers the database does not hold
void criaArquivoMil()
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    PacoteCheques::Leitura l = PacoteCheques::ler(f.readAll());
    l.pacote.linhas.resize(1000);
    const int n = l.pacote.indice(QStringLiteral("Cheque"));
    for (size_t i = 0; i < l.pacote.linhas.size(); ++i)
        l.pacote.linhas[i][size_t(n)] = QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0'));
    arquivoMil = pasta + QStringLiteral("/mil.xml");
    QFile m(arquivoMil);
    m.open(QIODevice::WriteOnly);
    m.write(PacoteCheques::escrever(l.pacote));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        QTemporaryDir dir;
        QTemporaryDir saida;
        pasta = saida.path();
        Clock::set(QDate(2025, 3, 10));
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        Dialogs::install(&escolhas);
        auto dm = bench::abrirDm();
        AtualizaBanco(0);
        BancoMovimentado::preenche(DM->ADOConnection1);
        Indices::CriarIndices(&DM->ADOConnection1);
        DM->CodUsu = QStringLiteral("1");
        arquivo = IntercambioCheques::nomeArquivo(pasta, Clock::today()) + QStringLiteral(".xml");
        {
            TFrSincronizar f;
            form = &f;
            f.show();
            escolhas.caminho = pasta;
            f.BuExportarClick();
            criaArquivoMil();
            benchmark::RunSpecifiedBenchmarks();
            form = nullptr;
        }
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
