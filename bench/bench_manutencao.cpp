// Backup, restore, compaction and the settings save over the generator's
// database (100,000 cheques, 50,000 titles, 50,000 cash-book movements), each
// beside its yardstick: the SQLite shell with the program's extension loaded,
// on the same file.
// Goals: backup <= 2.5 x (".backup x" + sync); restore without the waits and
// steps <= 1.5 x (integrity_check of the backup + ".restore" + sync);
// compaction <= 2 x ("VACUUM INTO 'y'" + quick_check + sync); a settings save
// with a 5 MB JPEG <= 0.3 s when no cheque's sign changes; the sign flip over
// 100,000 cheques <= 0.5 s.

#include "BancoGrande.h"
#include "BenchComum.h"
#include "base/Clock.h"
#include "base/Progresso.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/FormRegistry.h"
#include "core/ManutencaoBanco.h"
#include "core/UnAtualiza.h"
#include "core/UnConfig.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using bench::Senha;

// The state shared by all the benchmarks here: one program folder, its database and one data
// module. They run one after the other on the same file, so each has to leave it fit for the next.
// The folder is the first member and so is removed last, after dm is gone.
struct Ambiente {
    // QTemporaryDir replaces the XXXXXX with letters that make the name unique.
    QTemporaryDir pasta{QDir::tempPath() + QStringLiteral("/bench-manutencao-XXXXXX")};
    QString banco;
    QString backups;
    QString backup;   // one made by the program, for the restores
    QString jpeg;
    std::unique_ptr<TDM> dm;
    bench::Respostas respostas;

    Ambiente()
    {
        // Installed before any other step, so a box opened during the preparation or by the
        // settings form is answered by respostas and doesn't hold up the run.
        Dialogs::install(&respostas);
        banco = bench::prepararPasta(pasta.path());
        // Other code relies on both numbers: the titles below use client codes 1 to 20000, and the
        // sign flip expects exactly 100000 changed cheques.
        BancoGrande::criar(banco, QString::fromLatin1(Senha), 20000, 100000);
        dm = bench::abrirDm();
        AtualizarBd(false);
        {
            WriteTransaction t(&dm->ADOConnection1);
            Query q(&dm->ADOConnection1);
            // The recursive part counts i from 1 to 50000. Title 1600, for example, goes to client
            // 1601, is issued 100 days after 2020-01-01 (2020-04-10), falls due 30 days later
            // (2020-05-10) and is worth 100 + 700 = 800.
            q.setSql(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                "INSERT INTO TITULO (COD_CLI, COD_SIT, COD_ORI, NUM_TIT, Emissao, Vencimento, Valor, nome, CPF, percJuro, "
                "PercMulta, ValorTaxa, Operador) SELECT 1 + i % 20000, 1, 1, 'T' || i, "
                "date('2020-01-01', '+' || (i % 1500) || ' days') || ' 00:00:00', "
                "date('2020-01-01', '+' || (i % 1500 + 30) || ' days') || ' 00:00:00', 100 + i % 900, "
                "'Devedor ' || i, '111.444.777-35', 2, 2, 0, 1 FROM n"));
            q.exec();
            bench::criarCaixas(q);
            bench::criarMovimentosCaixa(q, 50000);
            // Gives every cheque the same known sign; the sign flip starts from 1 and its first
            // pass asks for -1, so all the rows have to change.
            Query s(QStringLiteral("UPDATE Cheque SET Operador = 1"), &dm->ADOConnection1);
            s.exec();
            t.commit();
        }
        // Backup and Compacta receive the file's path and password instead of this connection, so
        // it isn't left open on the file while they work.
        dm->ADOConnection1.close();
        backups = QDir(pasta.path()).filePath(QStringLiteral("backups"));
        QDir().mkpath(backups);
        // Made after all the rows are in, so a restore brings back the full set, with Operador at
        // 1. It is kept out of the backups folder, where the timed copies go.
        backup = ManutencaoBanco::Backup(banco, QString::fromLatin1(Senha), QDir(pasta.path()).filePath(QString()),
                                         QDate(2025, 1, 5), ProgressoNulo::instancia())
                     .arquivo;
        jpeg = QDir(pasta.path()).filePath(QStringLiteral("grande.jpg"));
        // Random noise hardly compresses, so 2700 x 2100 pixels at quality 92 make a JPEG of
        // several megabytes; a plain picture would shrink to very little. The noise isn't seeded,
        // so the size varies slightly from run to run, and the settings benchmark reports it as
        // MB.
        QImage img(2700, 2100, QImage::Format_RGB32);
        auto* r = QRandomGenerator::global();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(int(r->bounded(256)), int(r->bounded(256)), int(r->bounded(256))));
        img.save(jpeg, "JPG", 92);
    }

    // the shell with the program's extension, on the program folder
    static void shell(const QString& arquivo, const QStringList& comandos)
    {
        // The -cmd option runs before the commands that follow the file name, so the extension is
        // loaded by the time they touch the database. SQLite adds the platform's library suffix to
        // the name itself.
        QStringList args{QStringLiteral("-cmd"),
                         QStringLiteral(".load ") + QCoreApplication::applicationDirPath() +
                             QStringLiteral("/libchequesvelt_sqlite"),
                         arquivo};
        args += comandos;
        // execute waits for the shell to end, so the yardsticks also include the cost of starting
        // the process and loading the extension.
        QProcess::execute(QStringLiteral("sqlite3"), args);
    }
    // Waits until the file's data has been flushed to the disk, so a yardstick doesn't stop at the
    // system's cache.
    static void sync(const QString& arquivo) { QProcess::execute(QStringLiteral("sync"), {arquivo}); }
};

// Built at the first call. Each benchmark calls it before its loop, which keeps the long
// preparation out of the measured time.
Ambiente& ambiente()
{
    static Ambiente a;
    return a;
}

void BM_Backup(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        const auto r = ManutencaoBanco::Backup(a.banco, QString::fromLatin1(Senha), a.backups, QDate(2025, 1, 6),
                                               ProgressoNulo::instancia());
        // SkipWithError marks the run as failed; otherwise a backup that gave up early would be
        // reported as a fast one.
        if (!r)
            state.SkipWithError(r.motivo.toStdString().c_str());
    }
    state.counters["MB"] = double(QFileInfo(a.banco).size()) / 1e6;
}

void BM_Backup_ShellBackupSync(benchmark::State& state)
{
    Ambiente& a = ambiente();
    const QString x = QDir(a.backups).filePath(QStringLiteral("shell.bak"));
    for (auto _ : state) {
        Ambiente::shell(a.banco, {QStringLiteral(".backup '%1'").arg(x)});
        Ambiente::sync(x);
    }
}

void BM_Restaura(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        // The check of the backup is timed together with the restore, as the counterpart of the
        // integrity_check in the yardstick.
        const QString motivo = ManutencaoBanco::VerificaBackup(a.backup, a.banco, QString::fromLatin1(Senha));
        if (!motivo.isEmpty())
            state.SkipWithError(motivo.toStdString().c_str());
        ManutencaoBanco::Restaura(a.dm->ADOConnection1, a.backup, ProgressoNulo::instancia());
        // Closed again so that the next pass, and the benchmarks after this one, find the
        // connection as the constructor left it.
        a.dm->ADOConnection1.close();
    }
}

void BM_Restaura_ShellIntegrityRestoreSync(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        Ambiente::shell(a.backup, {QStringLiteral("PRAGMA integrity_check")});
        // Overwrites the program's database with the backup made in the constructor, so the
        // benchmarks that follow still find the same rows.
        Ambiente::shell(a.banco, {QStringLiteral(".restore '%1'").arg(a.backup)});
        Ambiente::sync(a.banco);
    }
}

void BM_Compacta(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        const auto r = ManutencaoBanco::Compacta(a.banco, QString::fromLatin1(Senha), ProgressoNulo::instancia());
        if (!r)
            state.SkipWithError(r.motivo.toStdString().c_str());
    }
}

void BM_Compacta_ShellVacuumIntoCheckSync(benchmark::State& state)
{
    Ambiente& a = ambiente();
    const QString y = QDir(a.backups).filePath(QStringLiteral("y.her"));
    for (auto _ : state) {
        // VACUUM INTO refuses a target that already has content, so the copy of the previous pass
        // has to go first.
        QFile::remove(y);
        Ambiente::shell(a.banco, {QStringLiteral("VACUUM INTO '%1'").arg(y)});
        Ambiente::shell(y, {QStringLiteral("PRAGMA quick_check")});
        Ambiente::sync(y);
    }
}

// the whole save of the form: the picture checked and stored, the guard, the post
void BM_SalvarConfigComJpeg5MB(benchmark::State& state)
{
    Ambiente& a = ambiente();
    // Local is emptied here for the first pass and again at the end of each one, so no pass starts
    // with the picture's path already recorded.
    a.dm->ArqIni.writeInteger(QStringLiteral("Figura"), QStringLiteral("Opcao"), 2);
    a.dm->ArqIni.writeString(QStringLiteral("Figura"), QStringLiteral("Local"), QString());
    // Matches the Operador = 1 of every cheque, so the save is measured without a sign change over
    // the whole table.
    Query(QStringLiteral("UPDATE Config SET JuroOperador = 1"), &a.dm->ADOConnection1).exec();
    TFrConfig& f = Forms::get<TFrConfig>();
    for (auto _ : state) {
        // Showing the form and typing the path are left out of the time; only the save itself is
        // measured.
        state.PauseTiming();
        f.show();
        f.findChild<QLineEdit*>(QStringLiteral("MMOrigem"))->setText(a.jpeg);
        state.ResumeTiming();
        f.BuSalvarClick();
        // The form still being visible after the click is taken as the sign that the save was
        // refused.
        state.PauseTiming();
        if (f.isVisible())
            state.SkipWithError("a configuração não foi gravada");
        // the next round stores the picture again
        a.dm->ArqIni.writeString(QStringLiteral("Figura"), QStringLiteral("Local"), QString());
        state.ResumeTiming();
    }
    state.counters["MB"] = double(QFileInfo(a.jpeg).size()) / 1e6;
}

// Flips the sign of all the cheques in each pass, -1 first, then 1, and so on. The commit is
// inside the measured time, and a count other than 100000 fails the run.
void BM_InverteSinalDe100MilCheques(benchmark::State& state)
{
    Ambiente& a = ambiente();
    int sinal = 1;
    for (auto _ : state) {
        sinal = -sinal;
        a.dm->JuroOperador = sinal;
        WriteTransaction t(&a.dm->ADOConnection1);
        const int n = TFrConfig::AtualizarOperador(t);
        t.commit();
        if (n != 100000)
            state.SkipWithError("nem todos os cheques mudaram");
    }
}

} // namespace

// A fixed number of passes, the same for each operation and its yardstick, instead of letting the
// library choose one from the time taken.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Backup_ShellBackupSync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Restaura)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Restaura_ShellIntegrityRestoreSync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Compacta)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Compacta_ShellVacuumIntoCheckSync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SalvarConfigComJpeg5MB)->Unit(benchmark::kMillisecond)->Iterations(5);
// The number of passes must be even: six end with the sign back at 1. After an odd number, a
// repetition of the benchmark would begin by asking for the -1 that the cheques already have.
BENCHMARK(BM_InverteSinalDe100MilCheques)->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv);
}
