// The statement import over a cash book of 50,000 movements (5 registers,
// 2020-2024): a generated statement of 5,000 transactions over 2024, newest
// first, read into the form's list and imported into one register, as the
// user's two clicks do it. Goal: the whole import at most 1 s.
// BM_ImportarDeNovo imports the same file once more (every line is found
// stored already); BM_GravarSomente is the write transaction alone.

#include "BenchComum.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/Cp1252.h"
#include "base/InstallSettings.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/ImportacaoExtrato.h"
#include "cashbook/PXOFXReader.h"
#include "cashbook/UnImportaArquivo.h"
#include "core/BancoInicial.h"
#include "core/Indices.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A statement file is generated and imported, through the form or straight through the import
// service, into a database built once. The highest movement id after the build is remembered, and
// deleting everything above it brings the cash book back to its start. Two benchmarks clean up
// before each timed pass; the one for repeated imports leaves the first import in place on
// purpose. The form benchmarks check their result at the end and report an error if it doesn't
// fit.
constexpr int Movimentos = 50000;
constexpr int Transacoes = 5000;
using bench::Senha;

QByteArray extrato()
{
    // The empty line ends the header. The declared character set, 1252, has to agree with the
    // encoding used at the end of this function.
    QString t = QStringLiteral(
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
        "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n");
    auto linha = [&](const QString& s) { t += s; t += QLatin1String("\r\n"); };
    // Elements with a value have no closing tag, as the SGML form of OFX allows; only the groups
    // are closed.
    for (const char* l : {"<OFX>", "<SIGNONMSGSRSV1>", "<SONRS>", "<STATUS>", "<CODE>0", "<SEVERITY>INFO",
                          "</STATUS>", "<LANGUAGE>POR", "<FI>", "<ORG>BANCO DE TESTE", "<FID>999", "</FI>",
                          "</SONRS>", "</SIGNONMSGSRSV1>", "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1", "<STMTRS>",
                          "<CURDEF>BRL", "<BANKACCTFROM>", "<BANKID>0999", "<BRANCHID>1234", "<ACCTID>56789-0",
                          "<ACCTTYPE>CHECKING", "</BANKACCTFROM>", "<BANKTRANLIST>", "<DTSTART>20240101",
                          "<DTEND>20241231"})
        linha(QLatin1String(l));
    // With 14 a day the last transaction, i = 4999, lies 357 days back, on 9 January 2024, still
    // inside the period declared above.
    const QDate fim(2024, 12, 31);
    for (int i = 0; i < Transacoes; ++i) {
        // Amounts run from -2500.00 to 2499.99: i = 0 gives -250000 cents, i = 32 gives 253408 -
        // 250000 = 3408, a credit of 34.08. 7919 shares no factor with 500,000, so no two of the
        // 5,000 amounts are equal.
        int centavos = (i * 7919) % 500000 - 250000;
        // A zero would be neither debit nor credit. It first comes up at i = 250,000, so this
        // matters only for a much larger statement.
        if (centavos == 0)
            centavos = 1;
        linha(QStringLiteral("<STMTTRN>"));
        linha(QLatin1String(centavos < 0 ? "<TRNTYPE>DEBIT" : "<TRNTYPE>CREDIT"));
        // newest first, about 14 a day
        linha(QStringLiteral("<DTPOSTED>%1120000[-3:BRT]").arg(fim.addDays(-(i / 14)).toString(QStringLiteral("yyyyMMdd"))));
        // The sign is written apart because whole-number division loses it: -5 cents would give 0
        // before the point, and here becomes "-0.05". The spaces make the reader cope with a
        // padded amount.
        linha(QStringLiteral("<TRNAMT>          %1%2.%3").arg(centavos < 0 ? QStringLiteral("-") : QString())
                  .arg(std::abs(centavos) / 100).arg(std::abs(centavos) % 100, 2, 10, QLatin1Char('0')));
        // Unique for each transaction, whereas the cheque number repeats after 1,000 and the memo
        // after 300.
        linha(QStringLiteral("<FITID>%1").arg(100000 + i));
        linha(QStringLiteral("<CHECKNUM>%1").arg(i % 1000, 6, 10, QLatin1Char('0')));
        linha(QStringLiteral("<MEMO>PAGAMENTO Nº %1 – AÇÃO DE COBRANÇA").arg(i % 300));
        linha(QStringLiteral("</STMTTRN>"));
    }
    for (const char* l : {"</BANKTRANLIST>", "</STMTRS>", "</STMTTRNRS>", "</BANKMSGSRSV1>", "</OFX>"})
        linha(QLatin1String(l));
    // The memo has a long dash, which code page 1252 can hold but Latin-1 can't.
    return Cp1252::codificar(t);
}

struct Banco {
    QTemporaryDir pasta;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrImportaArquivo> form;
    QString arquivo;
    // Highest id of the generated movements; anything above it came from an import.
    qint64 ultimoId = 0;

    Banco()
    {
        BancoInicial::criar(bench::prepararPasta(pasta.path()), QString::fromLatin1(Senha));
        dm = bench::abrirDm();
        dm->CodUsu = QStringLiteral("1");
        AtualizarBd(false);
        Indices::CriarIndices();
        WriteTransaction t;
        Query q;
        bench::criarCaixas(q);
        // the register already holds the statement's account: no question
        q.setSql(QStringLiteral("UPDATE MOV_CAIXA SET NUM_CONTA = '56789-0' WHERE COD_CAIXA = 3"));
        q.exec();
        bench::criarMovimentosCaixa(q, Movimentos);
        t.commit();
        Query a(QStringLiteral("ANALYZE"));
        a.exec();
        // Taken after the commit and before any import, since the clean-up relies on it.
        ultimoId = maximo();

        arquivo = pasta.filePath(QStringLiteral("extrato5000.ofx"));
        QFile f(arquivo);
        // Stops the program at once, because without the file no benchmark here would measure
        // anything.
        if (!f.open(QIODevice::WriteOnly) || f.write(extrato()) < 0)
            qFatal("cannot write the statement");
        // Closing writes out what is still buffered, before the form opens the same path.
        f.close();
        form = std::make_unique<TFrImportaArquivo>();
        form->ListaCaixas();
    }
    ~Banco()
    {
        form.reset();
        dm.reset();
        DM = nullptr;
    }
    static qint64 maximo()
    {
        Query q(QStringLiteral("SELECT max(ID_MOVCONTAS) FROM MOVCONTAS"));
        q.open();
        return q.field(0).asLargeInt();
    }
    // back to the 50,000 movements
    void limpa()
    {
        Query q(QStringLiteral("DELETE FROM MOVCONTAS WHERE ID_MOVCONTAS > :id"));
        // Works because rows added later get ids above the remembered one.
        q.setParam(QStringLiteral("id"), ultimoId);
        q.exec();
    }
    // the user's two clicks: the file read into the list, the import
    void importar()
    {
        // Cleared before each import, so that a 1 left by an earlier pass can't make the final
        // check succeed.
        form->Tag = 0;
        form->LerArquivoOFX(arquivo);
        // Register 3 is the one given the statement's account number above.
        form->findChild<ValueCombo*>(QStringLiteral("CbCaixa"))->setValue(QStringLiteral("3"));
        form->BuImportarLancamentosClick();
    }
};

Banco& banco()
{
    static Banco b;
    return b;
}

// Demands three things: the form's Tag at 1, all 5,000 lines in its list, and the expected number
// of rows beyond the 50,000. It runs after the loop, so it sees only the state after the last
// pass.
void conferir(benchmark::State& state, int esperados)
{
    Banco& b = banco();
    Query q(QStringLiteral("SELECT count(*) FROM MOVCONTAS"));
    q.open();
    const qint64 novos = q.field(0).asLargeInt() - Movimentos;
    if (b.form->Tag != 1 || b.form->CdArq.rowCount() != Transacoes || novos != esperados)
        state.SkipWithError(qPrintable(QStringLiteral("importação falhou: %1 novos").arg(novos)));
}

void BM_ImportarExtrato(benchmark::State& state)
{
    Banco& b = banco();
    for (auto _ : state) {
        // Deleting up to 5,000 rows is kept out of the time.
        state.PauseTiming();
        b.limpa();
        state.ResumeTiming();
        b.importar();
    }
    conferir(state, Transacoes);
    state.counters["movimentos"] = double(Movimentos);
}
BENCHMARK(BM_ImportarExtrato)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ImportarDeNovo(benchmark::State& state)
{
    Banco& b = banco();
    // One import before the loop, untimed, so that even the first timed pass finds every line
    // stored.
    b.limpa();
    b.importar();
    for (auto _ : state)
        b.importar();
    // Still 5,000 and not a multiple of it: the repeated imports must have added nothing.
    conferir(state, Transacoes);
}
BENCHMARK(BM_ImportarDeNovo)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GravarSomente(benchmark::State& state)
{
    Banco& b = banco();
    // The file is read and the request built once, so that no parsing enters the time.
    const TOFXLeitura l = PXOFXReader::LerArquivo(b.arquivo);
    ImportacaoExtrato::Pedido p;
    p.caixa = 3;
    p.agora = Clock::now();
    for (const TOFXItem& i : l.extrato.Items)
        p.lancamentos.push_back({i.MovDate, i.Desc, i.Document, i.Value});
    for (auto _ : state) {
        state.PauseTiming();
        b.limpa();
        state.ResumeTiming();
        // The caller opens and commits the transaction and the import writes within it, so the
        // time includes the commit.
        WriteTransaction t;
        ImportacaoExtrato::importar(t, p);
        t.commit();
    }
}
BENCHMARK(BM_GravarSomente)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        // Builds the database and the statement now; otherwise the first benchmark would do it.
        banco();
        return bench::rodarTodos();
    });
}
