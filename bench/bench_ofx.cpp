// Bank statement reader on a generated statement of 5,000 transactions
// (SGML, Windows-1252, padded amounts with both decimal separators).
// Goal: reading it takes at most 20 ms. BM_Ofxdump runs libofx's ofxdump on
// the same file for comparison (skipped when it is not installed).

#include "BenchComum.h"
#include "base/Cp1252.h"
#include "cashbook/PXOFXReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Generates a bank statement in memory and times reading it three ways: from bytes with line
// breaks, from bytes whose body has none, and from a file. extrato builds the bytes, arquivo
// writes them to disk once for the whole process, and conferir checks that each reading found all
// the transactions. Two more benchmarks start an external program, first on that same file and
// then on a nearly empty one, so that the difference between them approximates its reading time
// alone.
constexpr int Transacoes = 5000;

// umaLinha drops the line breaks after the body tags only. The header keeps its own, since they
// are part of the literal. Without breaks a value ends just where the next tag starts, as in
// "<CODE>0<SEVERITY>INFO".
QByteArray extrato(bool umaLinha)
{
    const char* fim = umaLinha ? "" : "\r\n";
    QString t = QStringLiteral(
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
        "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n");
    auto linha = [&](const QString& s) { t += s; t += QLatin1String(fim); };
    for (const char* l : {"<OFX>", "<SIGNONMSGSRSV1>", "<SONRS>", "<STATUS>", "<CODE>0", "<SEVERITY>INFO",
                          "</STATUS>", "<DTSERVER>20240201083000[-3:BRT]", "<LANGUAGE>POR", "<FI>",
                          "<ORG>BANCO DE TESTE", "<FID>999", "</FI>", "</SONRS>", "</SIGNONMSGSRSV1>",
                          "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1", "<STATUS>", "<CODE>0",
                          "<SEVERITY>INFO", "</STATUS>", "<STMTRS>", "<CURDEF>BRL", "<BANKACCTFROM>",
                          "<BANKID>0999", "<BRANCHID>1234", "<ACCTID>56789-0", "<ACCTTYPE>CHECKING",
                          "</BANKACCTFROM>", "<BANKTRANLIST>", "<DTSTART>20230101", "<DTEND>20240131"})
        linha(QLatin1String(l));
    // Fourteen transactions share each day. The last one, i = 4999, falls 4999 / 14 = 357 days
    // later, on 24 December 2023, inside the DTSTART to DTEND range written above.
    const QDate inicio(2023, 1, 1);
    for (int i = 0; i < Transacoes; ++i) {
        // Amounts run from -250000 to 249999 cents. 7919 shares no factor with 500000, so the
        // 5,000 amounts all differ. For i = 1 this gives -242081, written with a comma as
        // "-2420,81".
        const int centavos = (i * 7919) % 500000 - 250000;
        const QChar sep = i % 2 ? QLatin1Char(',') : QLatin1Char('.');
        linha(QStringLiteral("<STMTTRN>"));
        linha(QLatin1String(centavos < 0 ? "<TRNTYPE>DEBIT" : "<TRNTYPE>CREDIT"));
        linha(QStringLiteral("<DTPOSTED>%1120000[-3:BRT]").arg(inicio.addDays(i / 14).toString(QStringLiteral("yyyyMMdd"))));
        // The sign is written apart from the digits because the division drops it for amounts
        // under one unit: -81 / 100 is 0, and the minus would be lost.
        linha(QStringLiteral("<TRNAMT>          %1%2%3%4").arg(centavos < 0 ? QStringLiteral("-") : QString())
                  .arg(std::abs(centavos) / 100).arg(sep).arg(std::abs(centavos) % 100, 2, 10, QLatin1Char('0')));
        linha(QStringLiteral("<FITID>%1").arg(100000 + i));
        linha(QStringLiteral("<CHECKNUM>%1").arg(i % 1000, 6, 10, QLatin1Char('0')));
        linha(QStringLiteral("<MEMO>PAGAMENTO Nº %1 – AÇÃO DE COBRANÇA").arg(i));
        linha(QStringLiteral("</STMTTRN>"));
    }
    for (const char* l : {"</BANKTRANLIST>", "<LEDGERBAL>", "<BALAMT>1000.00", "<DTASOF>20240131",
                          "</LEDGERBAL>", "</STMTRS>", "</STMTTRNRS>", "</BANKMSGSRSV1>", "</OFX>"})
        linha(QLatin1String(l));
    // The en dash in MEMO exists in Windows-1252 but not in Latin-1, so QString::toLatin1 could
    // not stand in here. The header announces the same code page.
    return Cp1252::codificar(t);
}

// The statement written once to a file, for the file-reading benchmarks.
const QString& arquivo()
{
    // Static, so that the folder outlives the call: QTemporaryDir deletes it on destruction, here
    // at process exit. An empty caminho marks the first call.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString caminho;
    if (caminho.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        caminho = dir->filePath(QStringLiteral("extrato5000.ofx"));
        // f is closed at the end of this block, which flushes it, so the path is returned only
        // when the file is complete.
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(extrato(false)) < 0)
            qFatal("cannot write the statement");
    }
    return caminho;
}

// The count is checked besides the flag because a reader that stopped early would look fast. It
// runs inside the timed loops, so it stays at two cheap comparisons.
void conferir(benchmark::State& state, const TOFXLeitura& r)
{
    if (!r.lido() || r.extrato.Items.size() != Transacoes)
        state.SkipWithError(qPrintable(QStringLiteral("leitura falhou: ") + r.mensagem));
}

void BM_LerExtrato(benchmark::State& state)
{
    const QByteArray bytes = extrato(false);
    for (auto _ : state) {
        // r lives inside the loop, so freeing the transactions is part of the measured time.
        TOFXLeitura r = PXOFXReader::LerExtrato(bytes);
        benchmark::DoNotOptimize(r);
        conferir(state, r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LerExtrato)->Unit(benchmark::kMillisecond);

// The body is one line of several hundred thousand characters, which exposes a reader whose cost
// grows with the length of a line.
void BM_LerExtratoUmaLinha(benchmark::State& state)
{
    const QByteArray bytes = extrato(true);
    for (auto _ : state) {
        TOFXLeitura r = PXOFXReader::LerExtrato(bytes);
        benchmark::DoNotOptimize(r);
        conferir(state, r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LerExtratoUmaLinha)->Unit(benchmark::kMillisecond);

void BM_LerArquivo(benchmark::State& state)
{
    // Called before the loop so that generating and writing the statement is not timed.
    const QString& caminho = arquivo();
    for (auto _ : state) {
        TOFXLeitura r = PXOFXReader::LerArquivo(caminho);
        benchmark::DoNotOptimize(r);
        conferir(state, r);
    }
}
BENCHMARK(BM_LerArquivo)->Unit(benchmark::kMillisecond);

// libofx on the same file, its output read to the end (process start included)
void BM_Ofxdump(benchmark::State& state)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("ofxdump"));
    if (programa.isEmpty()) {
        state.SkipWithError("ofxdump (Debian package ofx) is not installed");
        return;
    }
    const QString& caminho = arquivo();
    for (auto _ : state) {
        QProcess p;
        p.start(programa, {caminho});
        // -1 waits without a limit; the default gives up after 30 seconds. QProcess collects the
        // output while waiting, so the child does not block on a full pipe.
        p.waitForFinished(-1);
        QByteArray saida = p.readAllStandardOutput();
        benchmark::DoNotOptimize(saida);
        if (saida.count("ofx_proc_transaction()") != Transacoes)
            state.SkipWithError("ofxdump did not list every transaction");
    }
}
BENCHMARK(BM_Ofxdump)->Unit(benchmark::kMillisecond);

// Starting ofxdump on an empty statement: what BM_Ofxdump spends outside the reading.
void BM_OfxdumpVazio(benchmark::State& state)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("ofxdump"));
    if (programa.isEmpty()) {
        state.SkipWithError("ofxdump (Debian package ofx) is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("vazio.ofx"));
    {
        // The inner block closes the file before the first process starts; otherwise the text
        // could still sit in QFile's buffer.
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the statement");
        f.write("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n</OFX>\r\n");
    }
    for (auto _ : state) {
        QProcess p;
        p.start(programa, {caminho});
        p.waitForFinished(-1);
        QByteArray saida = p.readAllStandardOutput();
        benchmark::DoNotOptimize(saida);
    }
}
BENCHMARK(BM_OfxdumpVazio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar<QCoreApplication>(argc, argv);
}
