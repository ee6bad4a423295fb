// Shared by the benchmark programs: their main() and the program folder with a fresh
// database file, so that every benchmark starts the same way. Include it, do not copy it.
#pragma once

#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/db/Query.h"
#include "base/ui/Dialogs.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/UnDm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>
#include <QLineEdit>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <memory>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

// The peak resident memory of the process so far (getrusage), in MB.
inline double memoriaPicoMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The resident memory of the process now (/proc/self/statm), in MB.
inline double memoriaAtualMb()
{
    long paginas = 0, residentes = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
            residentes = 0;
        std::fclose(f);
    }
    return double(residentes) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Empties every filter of a search form: its editable texts and masks, and the named
// combos to "0" (all).
inline void limparFiltros(QWidget& f, std::initializer_list<const char*> combos)
{
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
        if (!e->isReadOnly())
            e->clear();
    for (MaskEdit* m : f.findChildren<MaskEdit*>())
        m->setEditText(QString());
    for (const char* c : combos)
        f.findChild<ValueCombo*>(QLatin1String(c))->setValue(QStringLiteral("0"));
}

// the database password of every benchmark's installation
inline constexpr const char* Senha = "senha-do-benchmark";

// every box answers Yes (or OK) at once; no file is chosen, every link and program opens
class Respostas : public DialogService {
public:
    int message(const MessageRequest& r) override { return (r.buttons & Dlg::Yes) ? Dlg::Yes : Dlg::Ok; }
    QString file(const FileRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
};

// Points the program folder at `pasta` and writes the installation's database password;
// returns the path of "Cheques.her" there (the caller makes the file).
inline QString prepararPasta(const QString& pasta)
{
    AppPaths::setProgramFolder(pasta);
    InstallSettings::writeDatabasePassword(QString::fromLatin1(Senha));
    return AppPaths::file(QStringLiteral("Cheques.her"));
}

// The data module over the program folder's file, created and opened; DM points at it.
inline std::unique_ptr<TDM> abrirDm()
{
    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    dm->DataModuleCreate();
    return dm;
}

// The cash registers 3 to 5 beside the first database's 1 and 2 (kept when already there).
inline void criarCaixas(Query& q)
{
    q.setSql(QStringLiteral("INSERT OR IGNORE INTO MOV_CAIXA (COD_CAIXA, DESC_CAIXA, SALDO_INICIAL_CAIXA) VALUES "
                            "(3, 'Banco Dois', 1000), (4, 'Banco Três', 0), (5, 'Poupança', 250.5)"));
    q.exec();
}

// `total` cash-book movements over the five cash registers, spread evenly over 1,827 days
// from 2020-01-01; a third entries, the rest exits (the caller holds the write transaction).
inline void criarMovimentosCaixa(Query& q, int total)
{
    q.setSql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :total) "
        "INSERT INTO MOVCONTAS (ID_PLANOCONTAS, COD_TMOV, COD_CAIXA, COD_USU, HISTORICO, NRODOCUMENTO, "
        "  VLRENTRADA, VLRSAIDA, Obs, DTACONTA, Dthora) "
        "SELECT 1 + i % 76, CASE WHEN i % 3 = 0 THEN 1 ELSE 2 END, 1 + i % 5, 1, 'Movimento número ' || i, "
        "  'DOC ' || (i % 1000), CASE WHEN i % 3 = 0 THEN round(i % 5000 + 0.25, 2) ELSE 0 END, "
        "  CASE WHEN i % 3 = 0 THEN 0 ELSE round(i % 700 + 0.1, 2) END, 'obs ' || (i % 17), "
        "  date('2020-01-01', '+' || ((i - 1) * 1827 / :total) || ' days') || ' 00:00:00', "
        "  date('2020-01-01', '+' || ((i - 1) * 1827 / :total) || ' days') || ' 10:00:00' FROM n"));
    q.setParam(QStringLiteral("total"), total);
    q.exec();
}

// `total` titles spread as the generator's cheques: emitted over 1,500 days from
// 2020-01-01, due 30 to 89 days later, one drawer in twenty a Silva, entered at 10:00
// of their emission, on the clients 1 to `clientes` (the caller holds the write transaction).
inline void criarTitulos(Query& q, int total, int clientes)
{
    q.setSql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :total) "
        "INSERT INTO TITULO (COD_CLI, COD_SIT, COD_ORI, NUM_TIT, Emissao, Vencimento, Valor, Nome, "
        "  DT_CADASTRO, DT_ALTERACAO) "
        "SELECT 1 + i % :clientes, 1 + i % 4, 1, printf('%06d', i), "
        "  date('2020-01-01', '+' || (i % 1500) || ' days') || ' 00:00:00', "
        "  date('2020-01-01', '+' || (i % 1500 + 30 + i % 60) || ' days') || ' 00:00:00', "
        "  100.5 + i % 5000, CASE WHEN i % 20 = 0 THEN 'José da Silva ' ELSE 'Sacado ' END || i, "
        "  date('2020-01-01', '+' || (i % 1500) || ' days') || ' 10:00:00', "
        "  date('2020-01-01', '+' || (i % 1500) || ' days') || ' 10:00:00' FROM n"));
    q.setParam(QStringLiteral("total"), total);
    q.setParam(QStringLiteral("clientes"), clientes);
    q.exec();
}

namespace detalhe {
inline int& chequesPedidos()
{
    static int n = 0;
    return n;
}
} // namespace detalhe

// The number of cheques of a benchmark's big database: "--cheques=N" on the command
// line, else the variable CHEQUESVELT_BENCH_CHEQUES, else 100,000.
inline int cheques()
{
    if (detalhe::chequesPedidos() > 0)
        return detalhe::chequesPedidos();
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("CHEQUESVELT_BENCH_CHEQUES", &ok);
    return ok && n > 0 ? n : 100000;
}

// Takes "--cheques=N" off the command line, before the benchmark flags are read.
inline void lerTamanho(int& argc, char** argv)
{
    const QByteArray chave("--cheques=");
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith(chave)) {
            bool ok = false;
            const int n = a.mid(chave.size()).toInt(&ok);
            if (ok && n > 0)
                detalhe::chequesPedidos() = n;
            continue;
        }
        argv[j++] = argv[i];
    }
    argc = j;
    argv[argc] = nullptr;
}

// every benchmark of the program
inline int rodarTodos()
{
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// main() of a benchmark: the application object (offscreen unless the caller chose a
// platform, for a QApplication), the benchmark flags, then `corpo`, which runs the benchmarks.
template <class App = QApplication>
int executar(int argc, char** argv, const std::function<int()>& corpo = rodarTodos)
{
    if constexpr (std::is_same_v<App, QApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    lerTamanho(argc, argv);
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rc = corpo();
    benchmark::Shutdown();
    return rc;
}

} // namespace bench
