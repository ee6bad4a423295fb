/*
 * Checks that the bytes of an OFX or OFC statement become header fields and transactions, or else
 * a refusal with an exact message and an empty statement. Most tests are tables of cases given to
 * LerExtrato as text or to LerArquivo as fixture paths, and small builders put the same header
 * around the transaction lines, so the line numbers in the messages depend on that header.
 * Amounts, encodings, file handling and a reader object used for several files in a row have tests
 * of their own. Mutated fixtures are then held to general rules, and the plain ones are compared
 * with libofx's ofxdump where it is installed.
 */
#include "FusoHorario.h"
#include "TesteFilho.h"
#include "cashbook/PXOFXReader.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ctime>
#include <random>

using namespace PXOFXReader;

void PrintTo(const TOFXItem& i, std::ostream* os)
{
    *os << "{" << i.MovType.toStdString() << ", " << i.MovDate.toString(Qt::ISODate).toStdString()
        << ", " << i.Value.toPlainString().toStdString() << ", " << i.ID.toStdString() << ", "
        << i.Document.toStdString() << ", " << i.Desc.toStdString() << "}";
}

namespace {

QString fixture(const char* nome)
{
    // TEST_FIXTURES_DIR is joined to "/ofx/" by the compiler, so it must expand to a string
    // literal.
    return QStringLiteral(TEST_FIXTURES_DIR "/ofx/") + QLatin1String(nome);
}

QByteArray bytesDe(const char* nome)
{
    QFile f(fixture(nome));
    // An ASSERT_ macro returns without a value and cannot be used in a function that returns
    // bytes. The failure is recorded instead, and reading the unopened file gives an empty array.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << nome;
    return f.readAll();
}

Currency R(double v) { return Currency::fromDouble(v); }

TOFXItem item(const char* tipo, QDate data, double valor, const char* id, const char* doc, const char* memo)
{
    // The braces fill TOFXItem by position. Type, id, document and memo are all strings, so two of
    // them swapped would still compile.
    return {QString::fromUtf8(tipo), data, R(valor), QString::fromUtf8(id), QString::fromUtf8(doc),
            QString::fromUtf8(memo)};
}

// The statement around some transaction lines, one tag to a line.
QByteArray envolver(const QByteArray& transacoes)
{
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0341\r\n"
           "<ACCTID>1234-5\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
        + transacoes + "</BANKTRANLIST>\r\n</OFX>\r\n";
}

// One transaction with the given lines between <STMTTRN> and </STMTTRN>.
QByteArray uma(const QByteArray& linhas)
{
    return envolver("<STMTTRN>\r\n" + linhas + "</STMTTRN>\r\n");
}

} // namespace

// Every fixture that reads, with its header and transactions.
TEST(PXOFXReader, FixturesReadAsTheyAreWritten)
{
    // An empty balance means that the statement gives none, which is not the same as zero. The
    // initial balance is worked back from the final one: for extrato.ofc, 1000.00 - (-200.00 +
    // 50.00) = 1150.00.
    struct Caso {
        const char* arquivo;
        int bankId;
        const char* banco;
        const char* conta;
        const char* tipoConta;
        std::optional<Currency> saldoFinal;
        std::optional<Currency> saldoInicial;
        QList<TOFXItem> itens;
    };
    // One list serves the three fim_ fixtures, so they must all read to exactly the same
    // transactions.
    const QList<TOFXItem> fimDeLinha = {
        item("DEBIT", {2024, 7, 18}, -7.50, "F1", "", "ESTACIONAMENTO"),
        item("CREDIT", {2024, 7, 19}, 100.00, "F2", "", "DEVOLUCAO"),
    };
    // The curly quotes and the dash matter as much as the accents: in Windows-1252 they are bytes
    // 0x93, 0x94 and 0x96, which Latin-1 would turn into control characters. The same list is
    // expected of all three encodings.
    const QList<TOFXItem> acentos = {
        item("DEBIT", {2024, 8, 2}, -64.30, "E1", "", "DÉBITO “LUZ” – AÇÃO"),
        item("CREDIT", {2024, 8, 3}, 410.00, "E2", "", "TRANSFERÊNCIA DE JOSÉ"),
    };
    const Caso casos[] = {
        // SGML: elements without closing tags; the time and zone of a date are dropped
        {"sgml_sem_fechamento.ofx", 999, "BANCO EXEMPLO S.A.", "56789-0", "CHECKING", {}, {},
         {item("DEBIT", {2024, 1, 3}, -35.00, "20240103001", "000101", "TARIFA PACOTE SERVICOS"),
          // <REFNUM> comes after <CHECKNUM>: the later one is the document
          item("CREDIT", {2024, 1, 15}, 1500.50, "20240115002", "7788", "TED RECEBIDA CLIENTE"),
          item("DEBIT", {2024, 1, 31}, -200.25, "20240131003", "", "PAGTO BOLETO")}},
        // XML, every value between its tags
        {"xml_com_fechamento.ofx", 756, "Cooperativa Exemplo", "998877", "CHECKING", {}, {},
         {item("PAYMENT", {2024, 2, 2}, -89.90, "A0001", "4455", "CONTA DE LUZ"),
          item("DEP", {2024, 2, 29}, 2500.00, "A0002", "000777", "DEPOSITO EM CHEQUE")}},
        // the whole statement on one line
        {"uma_linha.ofx", 77, "BANCO LINHA UNICA", "1234567", "CHECKING", {}, {},
         {item("DEBIT", {2024, 3, 5}, -45.10, "L1", "9001", "PAGTO CARTAO"),
          item("CREDIT", {2024, 3, 20}, 300.00, "L2", "", "PIX RECEBIDO"),
          item("DEBIT", {2024, 3, 31}, -0.99, "L3", "", "IOF")}},
        // OFC: <LEDGER> 1000.00, amounts -200.00 and 50.00
        {"extrato.ofc", 555, "", "445566", "0", R(1000), R(1150),
         {item("1", {2024, 6, 10}, -200.00, "OFC1", "850001", "CHEQUE COMPENSADO"),
          item("0", {2024, 6, 20}, 50.00, "OFC2", "", "RENDIMENTO")}},
        // an empty <LEDGER> is no balance
        {"ofc_ledger_vazio.ofc", 555, "", "445566", "0", {}, {},
         {item("1", {2024, 7, 2}, -75.00, "V1", "", "SAQUE")}},
        // "." and "," in one file, amounts padded with blanks
        {"separadores_mistos.ofx", 123, "BANCO PADDING", "10203-4", "CHECKING", {}, {},
         {item("DEBIT", {2024, 7, 8}, -12.80, "P1", "", "TARIFA DOC"),
          item("DEBIT", {2024, 7, 9}, -200.00, "P2", "", "SAQUE 24H"),
          item("CREDIT", {2024, 7, 10}, 1500.50, "P3", "", "SALARIO")}},
        // a <STMTTRN> before the first transaction's end ends it there
        {"sem_fim_stmttrn.ofx", 123, "BANCO SEM FIM", "777", "CHECKING", {}, {},
         {item("DEBIT", {2024, 7, 11}, -10.00, "S1", "", "PRIMEIRO"),
          item("CREDIT", {2024, 7, 12}, 20.00, "S2", "", "SEGUNDO")}},
        {"fim_crlf.ofx", 123, "BANCO FIM DE LINHA", "5050", "CHECKING", {}, {}, fimDeLinha},
        {"fim_lf.ofx", 123, "BANCO FIM DE LINHA", "5050", "CHECKING", {}, {}, fimDeLinha},
        {"fim_cr.ofx", 123, "BANCO FIM DE LINHA", "5050", "CHECKING", {}, {}, fimDeLinha},
        {"utf8.ofx", 321, "BANCO AÇAÍ", "3030-3", "CHECKING", {}, {}, acentos},
        {"bom_utf8.ofx", 321, "BANCO AÇAÍ", "3030-3", "CHECKING", {}, {}, acentos},
        {"cp1252.ofx", 321, "BANCO AÇAÍ", "3030-3", "CHECKING", {}, {}, acentos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const TOFXLeitura r = LerArquivo(fixture(c.arquivo));
        // A failed ASSERT ends the whole test and not just this case, so the fixtures after it are
        // not looked at.
        ASSERT_EQ(r.situacao, TOFXLeitura::Lido) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.isEmpty());
        EXPECT_EQ(r.extrato.BankID, c.bankId);
        EXPECT_EQ(r.extrato.BankName, QString::fromUtf8(c.banco));
        EXPECT_EQ(r.extrato.AccountID, QString::fromUtf8(c.conta));
        EXPECT_EQ(r.extrato.AccountType, QString::fromUtf8(c.tipoConta));
        EXPECT_EQ(r.extrato.FinalBalance, c.saldoFinal);
        EXPECT_EQ(r.extrato.InitialBalance, c.saldoInicial);
        EXPECT_EQ(r.extrato.Items, c.itens);
    }
}

// A file that cannot be read as a statement: nothing of it is kept.
TEST(PXOFXReader, FixturesThatStopTheReading)
{
    struct Caso { const char* arquivo; const char* mensagem; };
    const Caso casos[] = {
        {"truncado.ofx", "O arquivo termina no meio do lançamento que começa na linha 51: falta o fim do "
                         "lançamento (</STMTTRN>); o arquivo pode estar incompleto."},
        // a thousands separator is never read as a wrong value
        {"milhar.ofx", "Valor inválido na linha 47 do arquivo: \"6000.000,00\"."},
        {"duas_contas.ofx", "O arquivo traz mais de uma conta (111-1 e 222-2, linha 65): "
                            "leia o extrato de uma conta por vez."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const TOFXLeitura r = LerArquivo(fixture(c.arquivo));
        EXPECT_EQ(r.situacao, TOFXLeitura::Erro);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // Comparing with a fresh TOFXExtrato covers the header as well: a bank or account read
        // before the error must not stay behind.
        EXPECT_EQ(r.extrato, TOFXExtrato());
    }
}

TEST(PXOFXReader, TransactionLines)
{
    struct Caso {
        const char* nome;
        QByteArray texto;
        QList<TOFXItem> itens;
    };
    // The date of nearly every case below, so that a row shows only what is special about it.
    const QDate d(2024, 5, 10);
    // Type, id, document and memo may be missing and are then expected empty. Date and amount are
    // in every transaction here, because without either of them the reading stops.
    const Caso casos[] = {
        {"tags in any case, the memo after blanks and without closing tag",
         uma("<trntype>DEBIT\r\n<DtPosted>20240510\r\n<trnamt>-35.00\r\n   <memo>TARIFA\r\n"),
         {item("DEBIT", d, -35, "", "", "TARIFA")}},
        {"the later of CHECKNUM and REFNUM is the document",
         uma("<DTPOSTED>20240510\r\n<TRNAMT>1\r\n<REFNUM>R1\r\n<CHECKNUM>C1\r\n"),
         {item("", d, 1, "", "C1", "")}},
        {"CHKNUM alone", uma("<DTPOSTED>20240510\r\n<TRNAMT>1\r\n<CHKNUM>K9\r\n"),
         {item("", d, 1, "", "K9", "")}},
        {"values on the <STMTTRN> line itself are not read",
         envolver("<STMTTRN><TRNTYPE>DEBIT\r\n<DTPOSTED>20240510\r\n<TRNAMT>-2\r\n</STMTTRN>\r\n"),
         {item("", d, -2, "", "", "")}},
        {"a closing tag on the memo's line ends the transaction",
         envolver("<STMTTRN>\r\n<DTPOSTED>20240510\r\n<TRNAMT>-2\r\n<MEMO>X</STMTTRN>\r\n"),
         {item("", d, -2, "", "", "X")}},
        {"a memo is kept as written between its tag and the next one",
         uma("<DTPOSTED>20240510\r\n<TRNAMT>1\r\n<MEMO>  PIX  JOAO </MEMO>\r\n"),
         {item("", d, 1, "", "", "  PIX  JOAO ")}},
        {"an end and a new beginning on one line",
         envolver("<STMTTRN>\r\n<DTPOSTED>20240510\r\n<TRNAMT>1\r\n</STMTTRN><STMTTRN>\r\n"
                  "<DTPOSTED>20240511\r\n<TRNAMT>2\r\n</STMTTRN>\r\n"),
         {item("", d, 1, "", "", ""), item("", d.addDays(1), 2, "", "", "")}},
        {"two tags with values on one line",
         uma("<DTPOSTED>20240510<TRNAMT>-4,5\r\n"), {item("", d, -4.5, "", "", "")}},
        {"header tags inside a transaction are not read",
         uma("<DTPOSTED>20240510\r\n<TRNAMT>9\r\n<BANKACCTTO>\r\n<ACCTID>OUTRA\r\n</BANKACCTTO>\r\n"),
         {item("", d, 9, "", "", "")}},
        {"the date: time and zone dropped, blanks around",
         uma("<DTPOSTED>  20240510235959.123[-3:BRT]\r\n<TRNAMT>1\r\n"), {item("", d, 1, "", "", "")}},
        {"the same field twice: the later value",
         uma("<DTPOSTED>20240101\r\n<DTPOSTED>20240510\r\n<TRNAMT>5\r\n<TRNAMT>1\r\n"),
         {item("", d, 1, "", "", "")}},
        {"lines before <OFX> are not read",
         "<STMTTRN>\r\n<DTPOSTED>20240101\r\n<TRNAMT>1\r\n</STMTTRN>\r\n"
             + uma("<DTPOSTED>20240510\r\n<TRNAMT>2\r\n"),
         {item("", d, 2, "", "", "")}},
        {"no transactions", envolver(""), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TOFXLeitura r = LerExtrato(c.texto);
        ASSERT_EQ(r.situacao, TOFXLeitura::Lido) << r.mensagem.toStdString();
        EXPECT_EQ(r.extrato.Items, c.itens);
        // Every text above has the header of envolver, so these two hold for all cases. They also
        // show that the <ACCTID>OUTRA inside a transaction does not replace the statement's
        // account, nor count as a second one.
        EXPECT_EQ(r.extrato.AccountID, QStringLiteral("1234-5"));
        EXPECT_EQ(r.extrato.BankID, 341);
    }
}

TEST(PXOFXReader, HeaderLines)
{
    struct Caso {
        QByteArray texto;
        // 0 stands both for a missing <BANKID> and for one that is no integer; leading zeros are
        // dropped, so 0341 gives 341.
        int bankId;
        const char* conta;
        const char* banco;
        std::optional<Currency> saldo;
    };
    // Accounts are compared without the blanks around them, but the text is kept as written: "77"
    // and then " 77" are one account, stored as " 77", the later form. The empty <ACCTID> after
    // them neither erases it nor counts as another account. An empty <LEDGER>, on the other hand,
    // does erase the 5 read before it.
    const Caso casos[] = {
        {"<OFX>\n<BANKID>0341\n<ACCTID>77\n<ORG>BANCO X\n</OFX>\n", 341, "77", "BANCO X", {}},
        {"<OFX>\n<BANKID>ABC\n</OFX>\n", 0, "", "", {}},                       // no integer: 0
        {"<OFX>\n<BANKID> 0033 \n</OFX>\n", 33, "", "", {}},
        // two tags on one line: each value ends where the next tag begins
        {"<OFX>\n<BANKID>0341<ACCTID>123\n</OFX>\n", 341, "123", "", {}},
        {"<OFC>\n<LEDGER>   -1234,5\n</OFC>\n", 0, "", "", R(-1234.5)},
        {"<OFC>\n<LEDGER>5\n<LEDGER>  \n</OFC>\n", 0, "", "", {}},              // the last one is empty
        // the same account twice is one account
        {"<OFX>\n<ACCTID>77\n<ACCTID> 77\n<ACCTID>\n</OFX>\n", 0, " 77", "", {}},
        {"<OFX><ORG>A</ORG>\n</OFX>", 0, "", "A", {}},                        // the line of <OFX> is read
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const TOFXLeitura r = LerExtrato(c.texto);
        ASSERT_EQ(r.situacao, TOFXLeitura::Lido) << r.mensagem.toStdString();
        EXPECT_EQ(r.extrato.BankID, c.bankId);
        EXPECT_EQ(r.extrato.AccountID, QString::fromUtf8(c.conta));
        EXPECT_EQ(r.extrato.BankName, QString::fromUtf8(c.banco));
        EXPECT_EQ(r.extrato.FinalBalance, c.saldo);
        // With no transactions there is nothing to subtract, so the initial balance equals the
        // final one, and both are missing together.
        EXPECT_EQ(r.extrato.InitialBalance, c.saldo);
        EXPECT_TRUE(r.extrato.Items.isEmpty());
    }
}

TEST(PXOFXReader, TextsThatStopTheReading)
{
    struct Caso { const char* nome; QByteArray texto; const char* mensagem; };
    // The first problem met decides the message. A transaction with neither date nor amount is
    // reported for its date; the wrong <LEDGER> is reported although that text has no </OFC>
    // either; and with the accounts 1, 2 and 1 the message names the first two that differ. A
    // missing field points to the line where the transaction begins, a wrong value to its own
    // line: 11 for the date and 12 for the amount.
    const Caso casos[] = {
        {"no date", uma("<TRNAMT>1\r\n"),
         "O lançamento que começa na linha 10 do arquivo não tem data (<DTPOSTED>)."},
        {"no amount", uma("<DTPOSTED>20240510\r\n"),
         "O lançamento que começa na linha 10 do arquivo não tem valor (<TRNAMT>)."},
        {"an empty transaction", envolver("<STMTTRN></STMTTRN>\r\n"),
         "O lançamento que começa na linha 10 do arquivo não tem data (<DTPOSTED>)."},
        {"an empty amount", uma("<DTPOSTED>20240510\r\n<TRNAMT>\r\n"),
         "Valor inválido na linha 12 do arquivo: \"\"."},
        {"an exponent", uma("<DTPOSTED>20240510\r\n<TRNAMT>1e3\r\n"),
         "Valor inválido na linha 12 do arquivo: \"1e3\"."},
        {"no such day", uma("<DTPOSTED>20230229\r\n<TRNAMT>1\r\n"),
         "Data inválida na linha 11 do arquivo: \"20230229\"."},
        {"a short date", uma("<DTPOSTED>2024051\r\n<TRNAMT>1\r\n"),
         "Data inválida na linha 11 do arquivo: \"2024051\"."},
        {"year 0", uma("<DTPOSTED>00000510\r\n<TRNAMT>1\r\n"),
         "Data inválida na linha 11 do arquivo: \"00000510\"."},
        {"a date with a sign", uma("<DTPOSTED>+0240510\r\n<TRNAMT>1\r\n"),
         "Data inválida na linha 11 do arquivo: \"+0240510\"."},
        {"an empty date", uma("<DTPOSTED>\r\n<TRNAMT>1\r\n"),
         "Data inválida na linha 11 do arquivo: \"\"."},
        {"a balance with a thousands separator", "<OFC>\n<LEDGER>1.000,00\n",
         "Valor inválido na linha 2 do arquivo: \"1.000,00\"."},
        {"the file ends inside a transaction", "<OFX>\r\n<STMTTRN>\r\n<DTPOSTED>20240510\r\n",
         "O arquivo termina no meio do lançamento que começa na linha 2: falta o fim do lançamento "
         "(</STMTTRN>); o arquivo pode estar incompleto."},
        {"a one-line file: the line is line 1", "<OFX><ACCTID>1<ACCTID>2<ACCTID>1",
         "O arquivo traz mais de uma conta (1 e 2, linha 1): leia o extrato de uma conta por vez."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TOFXLeitura r = LerExtrato(c.texto);
        EXPECT_EQ(r.situacao, TOFXLeitura::Erro);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.extrato, TOFXExtrato());
    }
}

// The account read before is compared as it is kept, not through a copy that
// is gone: run with freed memory overwritten (and never reused from a cache),
// a copy read after its end would show in the message or refuse one account.
TEST(PXOFXReader, AnAccountNamedTwiceIsComparedWithTheKeptValue)
{
    // glibc takes these settings from the environment when a process starts, so they cannot be
    // turned on in the running one. The first pass only starts this same test again in a child
    // process and judges its output; the child skips this block and makes the real checks below.
    if (!TesteFilho::emTesteFilho()) {
        const TesteFilho::Resultado r = TesteFilho::repetir(
            {{QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=0")},
             {QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("165")}});
        EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
        // An exit code of 0 would also come from a child whose filter matched no test, so the
        // output must show that one test ran and passed.
        EXPECT_TRUE(r.saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << r.saida.toStdString();
        return;
    }
    // The first value has blanks around it and the second has none, so the two are equal only
    // after trimming. This is where a trimmed copy could be used after its end.
    const TOFXLeitura mesma = LerExtrato("<OFX>\n<ACCTID> 1234-5 \n<ACCTID>1234-5\n</OFX>\n");
    ASSERT_EQ(mesma.situacao, TOFXLeitura::Lido) << mesma.mensagem.toStdString();
    EXPECT_EQ(mesma.extrato.AccountID, QStringLiteral("1234-5"));
    const TOFXLeitura duas = LerExtrato("<OFX>\n<ACCTID> 111-1\n<ACCTID>222-2\n</OFX>\n");
    // The message shows the first account trimmed, "111-1", although the text has a blank before
    // it.
    EXPECT_EQ(duas.mensagem, QStringLiteral("O arquivo traz mais de uma conta (111-1 e 222-2, linha 3): "
                                            "leia o extrato de uma conta por vez."));
}

// Every export closes its statement after the last transaction: without that
// end the download stopped, and nothing of it is read.
TEST(PXOFXReader, AStatementWithoutItsEndIsRefused)
{
    const QByteArray inteiro = uma("<DTPOSTED>20240510\r\n<TRNAMT>1\r\n");
    struct Caso { const char* nome; QByteArray texto; bool lido; };
    // The cuts are made on a good text, so each differs from it only in its end. The text ends in
    // "</OFX>" and a two-byte line end; chopping 4 bytes leaves "</OF", which is no end tag. A
    // transaction after the end makes the whole text incomplete, even though that transaction is
    // itself closed.
    const Caso casos[] = {
        {"whole", inteiro, true},
        {"the end in small letters", QByteArray(inteiro).replace("</OFX>", "</ofx>"), true},
        {"OFC closes with its own tag", "<OFC>\n<STMTTRN>\n<DTPOSTED>20240510\n<TRNAMT>1\n</STMTTRN>\n</OFC>\n", true},
        {"the end on the line of the last transaction's end",
         "<OFX>\n<STMTTRN>\n<DTPOSTED>20240510\n<TRNAMT>1\n</STMTTRN></BANKTRANLIST></OFX>", true},
        {"cut after the last transaction", inteiro.left(inteiro.indexOf("</BANKTRANLIST>")), false},
        {"cut inside the end tag", inteiro.chopped(4), false},
        {"a header alone", "<OFX>\n<ACCTID>1\n", false},
        {"a transaction after the end", inteiro + "<STMTTRN>\n<DTPOSTED>20240511\n<TRNAMT>2\n</STMTTRN>\n", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TOFXLeitura r = LerExtrato(c.texto);
        if (c.lido) {
            EXPECT_EQ(r.situacao, TOFXLeitura::Lido) << r.mensagem.toStdString();
            continue;
        }
        EXPECT_EQ(r.situacao, TOFXLeitura::Erro);
        // Text given as bytes has no file name, so the message names none; LerArquivo puts the
        // name in, as the test of files shows.
        EXPECT_EQ(r.mensagem, QStringLiteral("O arquivo está incompleto: baixe o extrato de novo."));
        EXPECT_EQ(r.extrato, TOFXExtrato());
    }
}

TEST(PXOFXReader, WithoutOfxTagNothingIsRead)
{
    // Neither the XML declaration <?OFX ...?> nor a longer tag such as <OFXX> counts as the
    // opening tag. Without one the answer is NaoEOFX and not Erro, so a caller can tell a foreign
    // file from a damaged statement.
    for (const QByteArray& texto : {QByteArray(), QByteArray("<ORG>BANCO\n<ACCTID>1\n<STMTTRN>\n"),
                                    QByteArray("<?OFX OFXHEADER=\"200\"?>\n<OFXX>\n")}) {
        const TOFXLeitura r = LerExtrato(texto);
        EXPECT_EQ(r.situacao, TOFXLeitura::NaoEOFX);
        EXPECT_EQ(r.mensagem, QStringLiteral("O arquivo não é um extrato bancário OFX ou OFC."));
        EXPECT_EQ(r.extrato, TOFXExtrato());
    }
}

TEST(PXOFXReader, Amounts)
{
    // The raw value is the amount times 10000, so -35.00 is -350000. It is compared only when ok
    // is true; the 0 of a refused text is a filler.
    struct Caso { const char* texto; bool ok; int64_t bruto; };
    // One separator, point or comma, is the decimal one, and a second separator refuses the text.
    // Digits past the fourth decimal round: 1.23456789 is 12345.6789 in raw units and becomes
    // 12346. The limit is checked after rounding, so 99999999999.9999 is the greatest amount
    // accepted, while 99999999999.99995 rounds up to 10^11 and is refused.
    const Caso casos[] = {
        {"-35.00", true, -350000}, {"-35,00", true, -350000}, {"            -12.80", true, -128000},
        {"           -200,00", true, -2000000}, {"+7", true, 70000}, {"0", true, 0}, {"-0,00", true, 0},
        {".5", true, 5000}, {"5.", true, 50000}, {"\t12.3 ", true, 123000},
        {"0.00005", true, 1}, {"-0.00005", true, -1}, {"0.00004999", true, 0},   // half away from zero
        {"1.23456789", true, 12346}, {"000000000000012.80", true, 128000},
        {"99999999999.9999", true, 999999999999999}, {"-99999999999.9999", true, -999999999999999},
        {"99999999999.99995", false, 0},   // rounds to 10^11
        {"100000000000", false, 0}, {"123456789012345678901234567890", false, 0},
        {"", false, 0}, {"   ", false, 0}, {"-", false, 0}, {".", false, 0}, {"+-1", false, 0},
        {"- 1", false, 0}, {"1 000", false, 0}, {"6000.000,00", false, 0}, {"1,000.00", false, 0},
        {"1.2.3", false, 0}, {"1e5", false, 0}, {"1E-2", false, 0}, {"inf", false, 0},
        {"-infinity", false, 0}, {"nan", false, 0}, {"0x1A", false, 0}, {"R$ 10,00", false, 0},
        {"(10,00)", false, 0}, {"10-", false, 0}, {"١٢", false, 0},   // only ASCII digits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A starting value that no case expects: a parser that said yes without writing its result
        // would be caught. What v holds after a refusal is not checked.
        Currency v = Currency::fromRaw(123);
        EXPECT_EQ(LerValor(QString::fromUtf8(c.texto), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v.raw(), c.bruto);
        }
    }
}

TEST(PXOFXReader, TextEncodings)
{
    // The curly quotes, the dash and the euro sign are the characters on which Windows-1252 and
    // Latin-1 disagree.
    const QString texto = QStringLiteral("<MEMO>AÇÃO “X” – €");
    // QStringEncoder writes no byte order mark unless asked to, so the cases put it in front by
    // hand.
    QStringEncoder u16le(QStringConverter::Utf16LE), u16be(QStringConverter::Utf16BE);
    QStringEncoder u32le(QStringConverter::Utf32LE), u32be(QStringConverter::Utf32BE);
    struct Caso { const char* nome; QByteArray bytes; QString esperado; };
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to
    // be tried first. The marks with zero bytes are given with their length, as a plain C string
    // would end at the first zero. In the case of the bad byte, C3 87 alone would be a UTF-8 "Ç";
    // the lone E9 after it makes all three bytes Windows-1252.
    const Caso casos[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + texto.toUtf8(), texto},
        {"UTF-8", texto.toUtf8(), texto},
        {"UTF-16LE with BOM", "\xFF\xFE" + QByteArray(u16le(texto)), texto},
        {"UTF-16BE with BOM", "\xFE\xFF" + QByteArray(u16be(texto)), texto},
        {"UTF-32LE with BOM", QByteArray("\xFF\xFE\x00\x00", 4) + QByteArray(u32le(texto)), texto},
        {"UTF-32BE with BOM", QByteArray("\x00\x00\xFE\xFF", 4) + QByteArray(u32be(texto)), texto},
        // not UTF-8: Windows-1252, whose 0x80-0x9F are not Latin-1's control characters
        {"Windows-1252", "<MEMO>A\xC7\xC3O \x93X\x94 \x96 \x80", texto},
        {"one bad byte makes the whole file Windows-1252", "\xC3\x87\xE9", QStringLiteral("Ã‡é")},
        {"an overlong form is not UTF-8", "\xC0\xAF", QStringLiteral("À¯")},
        {"a surrogate is not UTF-8", "\xED\xA0\x80", QStringLiteral("í\u00A0€")},
        {"plain ASCII", "<OFX>", QStringLiteral("<OFX>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DecodificarTexto(c.bytes), c.esperado);
    }
}

TEST(PXOFXReader, Files)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TOFXLeitura ausente = LerArquivo(dir.filePath(QStringLiteral("nada.ofx")));
    EXPECT_EQ(ausente.situacao, TOFXLeitura::ArquivoAusente);
    EXPECT_EQ(ausente.mensagem, QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(dir.filePath(QStringLiteral("nada.ofx"))));
    // A directory and an empty name are answered like a file that does not exist, not as a read
    // error.
    EXPECT_EQ(LerArquivo(dir.path()).situacao, TOFXLeitura::ArquivoAusente);
    EXPECT_EQ(LerArquivo(QString()).situacao, TOFXLeitura::ArquivoAusente);

    // a size cap: a sparse file just above it, then one at it
    const QString grande = dir.filePath(QStringLiteral("grande.ofx"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<OFX>\n");
        // Growing the file by resize sets its size without writing the content, so the test need
        // not write 50 MB. One byte over the limit is enough for the refusal.
        ASSERT_TRUE(f.resize(TamanhoMaximo + 1));
    }
    const TOFXLeitura r = LerArquivo(grande);
    EXPECT_EQ(r.situacao, TOFXLeitura::Erro);
    EXPECT_EQ(r.mensagem, QStringLiteral("O arquivo \"%1\" é grande demais para um extrato (mais de 50 MB).").arg(grande));
    {
        QFile f(grande);
        // WriteOnly alone would empty the file and lose the <OFX> at its beginning.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray fim("\n</OFX>\n");
        // The file is cut to leave room for the ending, which then brings it to exactly
        // TamanhoMaximo bytes. The ending has to be there, or the file would be refused as
        // incomplete and the size limit would not be tested.
        ASSERT_TRUE(f.resize(TamanhoMaximo - fim.size()));
        ASSERT_TRUE(f.seek(f.size()));
        f.write(fim);
    }
    EXPECT_EQ(LerArquivo(grande).situacao, TOFXLeitura::Lido) << LerArquivo(grande).mensagem.toStdString();

    // a file cut short is named in the message
    const QString cortado = dir.filePath(QStringLiteral("cortado.ofx"));
    {
        QFile f(cortado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The last 8 bytes are "</OFX>" and its line end, so the whole end tag is gone and the
        // transaction before it stays complete.
        f.write(uma("<DTPOSTED>20240510\r\n<TRNAMT>1\r\n").chopped(8));
    }
    const TOFXLeitura c = LerArquivo(cortado);
    EXPECT_EQ(c.situacao, TOFXLeitura::Erro);
    EXPECT_EQ(c.mensagem, QStringLiteral("O arquivo \"%1\" está incompleto: baixe o extrato de novo.").arg(cortado));
    EXPECT_EQ(c.extrato, TOFXExtrato());
}

// Dates are plain dates, whatever the zone: the day the summer time of
// São Paulo skipped midnight reads as that day.
TEST(PXOFXReader, DatesIgnoreTheTimeZone)
{
    // The zone object lives only inside the lambda, around the reading; the checks run after it is
    // gone. Midnight of this date does not exist in that zone, so a reader that went through local
    // time could give another hour or no valid date.
    const TOFXLeitura r = [] {
        FusoHorario fuso("America/Sao_Paulo");
        return LerExtrato(uma("<DTPOSTED>20181104000000[-3:BRT]\r\n<TRNAMT>1\r\n"));
    }();
    ASSERT_EQ(r.situacao, TOFXLeitura::Lido);
    ASSERT_EQ(r.extrato.Items.size(), 1);
    EXPECT_EQ(r.extrato.Items[0].MovDate, QDate(2018, 11, 4));
}

TEST(PXOFXReader, ReaderObject)
{
    QObject dono;
    // The reader gets dono as its parent, the usual Qt way to hand over ownership, so there is no
    // delete here.
    QPointer<TPXOFXReader> leitor = new TPXOFXReader(&dono);
    leitor->OFXFile = fixture("extrato.ofc");
    // The file name is set first and Process does the reading; the fields and the count checked
    // below are those of the latest call.
    ASSERT_TRUE(leitor->Process());
    EXPECT_EQ(leitor->Situacao(), TOFXLeitura::Lido);
    EXPECT_EQ(leitor->Count(), 2);
    EXPECT_EQ(leitor->Get(0).Value, R(-200));
    EXPECT_EQ(leitor->Get(1).Desc, QStringLiteral("RENDIMENTO"));
    EXPECT_EQ(leitor->BankID, 555);
    EXPECT_EQ(leitor->AccountID, QStringLiteral("445566"));
    EXPECT_EQ(leitor->AccountType, QStringLiteral("0"));
    EXPECT_EQ(leitor->FinalBalance, R(1000));
    EXPECT_EQ(leitor->InitialBalance, R(1150));

    // another file replaces everything: nothing of the first file is left
    leitor->OFXFile = fixture("uma_linha.ofx");
    ASSERT_TRUE(leitor->Process());
    EXPECT_EQ(leitor->Count(), 3);
    EXPECT_EQ(leitor->BankName, QStringLiteral("BANCO LINHA UNICA"));
    // The file before had balances of 1000 and 1150. They must become empty again, not stay and
    // not turn into zero.
    EXPECT_EQ(leitor->FinalBalance, std::nullopt);
    EXPECT_EQ(leitor->InitialBalance, std::nullopt);
    QTemporaryDir dir;
    // This file has no header at all, so any bank or account shown after it could only come from
    // the file before.
    const QString semCabecalho = dir.filePath(QStringLiteral("s.ofx"));
    {
        QFile f(semCabecalho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<OFX>\n<STMTTRN>\n<DTPOSTED>20240102\n<TRNAMT>3\n</STMTTRN>\n</OFX>\n");
    }
    leitor->OFXFile = semCabecalho;
    ASSERT_TRUE(leitor->Process());
    EXPECT_EQ(leitor->Count(), 1);
    EXPECT_EQ(leitor->BankID, 0);
    EXPECT_EQ(leitor->BankName, QString());
    EXPECT_EQ(leitor->AccountID, QString());

    leitor->OFXFile = fixture("milhar.ofx");
    // A failed reading clears the object too: the count goes from 1 to 0, and the account in the
    // header of this file is not kept either.
    EXPECT_FALSE(leitor->Process());
    EXPECT_EQ(leitor->Situacao(), TOFXLeitura::Erro);
    EXPECT_EQ(leitor->Mensagem(), QStringLiteral("Valor inválido na linha 47 do arquivo: \"6000.000,00\"."));
    EXPECT_EQ(leitor->Count(), 0);
    EXPECT_EQ(leitor->AccountID, QString());

    leitor->OFXFile = dir.filePath(QStringLiteral("nada.ofx"));
    EXPECT_FALSE(leitor->Process());
    // The state follows the latest call: the Erro left by the file before gives way to
    // ArquivoAusente.
    EXPECT_EQ(leitor->Situacao(), TOFXLeitura::ArquivoAusente);
    EXPECT_EQ(leitor->Count(), 0);
}

namespace {

// The fixtures that are refused belong here too, since the rules below also cover refusals, and a
// mutation can start close to an error.
const char* const TodasAsFixtures[] = {
    "sgml_sem_fechamento.ofx", "xml_com_fechamento.ofx", "uma_linha.ofx", "extrato.ofc",
    "ofc_ledger_vazio.ofc", "separadores_mistos.ofx", "sem_fim_stmttrn.ofx", "truncado.ofx",
    "milhar.ofx", "duas_contas.ofx", "fim_crlf.ofx", "fim_lf.ofx", "fim_cr.ofx", "utf8.ofx",
    "bom_utf8.ofx", "cp1252.ofx",
};

// What holds for any input: the same answer twice; a statement only with
// valid dates and amounts in range, and balances that add up; otherwise a
// message and nothing else.
void verificarInvariantes(const QByteArray& bytes)
{
    const TOFXLeitura r = LerExtrato(bytes);
    const TOFXLeitura s = LerExtrato(bytes);
    // A failed ASSERT_ returns from this function only. The caller has to ask HasFatalFailure() to
    // know that it should stop.
    ASSERT_EQ(r.situacao, s.situacao);
    ASSERT_EQ(r.mensagem, s.mensagem);
    ASSERT_EQ(r.extrato, s.extrato);
    if (!r.lido()) {
        ASSERT_FALSE(r.mensagem.isEmpty());
        ASSERT_EQ(r.extrato, TOFXExtrato());
        return;
    }
    ASSERT_TRUE(r.mensagem.isEmpty());
    int64_t soma = 0;
    for (const TOFXItem& i : r.extrato.Items) {
        ASSERT_TRUE(i.MovDate.isValid());
        // The same limit as for a single amount: strictly below 10^11, here in raw units.
        ASSERT_LT(std::abs(i.Value.raw()), int64_t(100000000000) * Currency::Scale);
        soma += i.Value.raw();
    }
    ASSERT_EQ(r.extrato.FinalBalance.has_value(), r.extrato.InitialBalance.has_value());
    if (r.extrato.FinalBalance) {
        // The sum is made with raw integers, so the balances must agree exactly, with no allowance
        // for rounding.
        ASSERT_EQ(r.extrato.InitialBalance->raw(), r.extrato.FinalBalance->raw() - soma);
    }
}

QByteArray mutar(QByteArray b, std::mt19937& gerador)
{
    // Whole tags, line ends, separators, an impossible date and pieces of encodings: inserted as
    // they are, they reach parts of the reader that single random bytes would seldom reach.
    static const QByteArray pedacos[] = {
        "<STMTTRN>", "</STMTTRN>", "<TRNAMT>", "<DTPOSTED>", "<MEMO>", "<ACCTID>", "<LEDGER>",
        "<OFX>", "<OFC>", "<", ">", "</", "\r", "\n", "\r\n", ",", ".", "-", "+", "0", "9",
        "99999999999", "e5", "20240230", "\xEF\xBB\xBF", "\xFF\xFE", "\xC3", "\x93", "\x00",
    };
    // Gives a number from 0 to n - 1. n must be at least 1, as the distribution needs a lower
    // bound that is not above the upper one; the calls that depend on a size guard against an
    // empty array for this reason.
    auto sorteio = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(gerador)); };
    // One to four changes, each made on the result of the one before.
    const int vezes = 1 + sorteio(4);
    for (int k = 0; k < vezes; ++k) {
        // The position is always before the last byte's end, so on a text that is not empty the
        // truncation below removes at least one byte.
        const int pos = b.isEmpty() ? 0 : sorteio(int(b.size()));
        switch (sorteio(5)) {
        case 0:
            // An earlier round may have cut the text down to nothing, and then there is no byte to
            // replace.
            if (!b.isEmpty())
                b[pos] = char(sorteio(256));
            break;
        case 1:
            // The length may reach past the end; remove then takes just what is there.
            b.remove(pos, 1 + sorteio(16));
            break;
        case 2: {
            const QByteArray& p = pedacos[sorteio(int(std::size(pedacos)))];
            // The piece "\x00" ends at its first byte when read as a C string and arrives here
            // empty, so it is put back as one zero byte.
            b.insert(pos, p.isEmpty() ? QByteArray(1, '\0') : p);
            break;
        }
        case 3:
            // Repeats up to 64 bytes of the text at another place, which can double tags or whole
            // fields. mid gives a copy, so the insertion does not disturb its own source.
            b.insert(pos, b.mid(sorteio(int(qMax<qsizetype>(1, b.size()))), 1 + sorteio(64)));
            break;
        default:
            b.truncate(pos);
            break;
        }
    }
    return b;
}

} // namespace

// A short fixed-seed run of mutated fixtures (the fuzzer in fuzz/ runs longer).
TEST(PXOFXReader, MutatedFixturesKeepTheInvariants)
{
    // One generator runs through all the fixtures, so a change in their list or order changes the
    // mutants of those that follow. The standard fixes the numbers of mt19937 but not those of
    // uniform_int_distribution, so another standard library may give other mutants.
    std::mt19937 gerador(20240131);
    int lidos = 0;
    for (const char* nome : TodasAsFixtures) {
        SCOPED_TRACE(nome);
        const QByteArray original = bytesDe(nome);
        // The fixture itself goes first, and then 300 mutants of it, each made from the original
        // and not from the mutant before: 4800 for the 16 fixtures.
        verificarInvariantes(original);
        for (int i = 0; i < 300; ++i) {
            const QByteArray m = mutar(original, gerador);
            verificarInvariantes(m);
            if (HasFatalFailure()) {
                // A mutant can hold any byte, so it is shown percent-encoded and can be decoded
                // again to repeat the failure. The test stops at the first one.
                ADD_FAILURE() << "mutant: " << m.toPercentEncoding().toStdString();
                return;
            }
            lidos += LerExtrato(m).lido();
        }
    }
    EXPECT_GT(lidos, 0);   // the mutants do reach the transactions
}

namespace {

// Just what is compared with libofx. Type, id and document are left out, so a difference in them
// does not show in that test.
struct Lancamento {
    QDate data;
    Currency valor;
    QString memo;
    bool operator==(const Lancamento&) const = default;
};

// GoogleTest finds this by the namespace of its argument, so it has to stay in the same namespace
// as Lancamento.
void PrintTo(const Lancamento& l, std::ostream* os)
{
    *os << "{" << l.data.toString(Qt::ISODate).toStdString() << ", " << l.valor.toPlainString().toStdString()
        << ", " << l.memo.toStdString() << "}";
}

// The transactions as ofxdump (libofx) prints them. It gives each date in UTC;
// dates without a time it puts at 10:59 UTC; every fixture is written in
// Brasília time (UTC-3), so the date in UTC-3 is the date the bank wrote.
// Blocks without a date or an amount (libofx's empty echoes of OFC) are left out.
QList<Lancamento> ofxdump(const QString& programa, const QString& arquivo)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // The month names are matched in English and the output is decoded as UTF-8, so the locale of
    // the machine must not change either.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(programa, {arquivo});
    if (!p.waitForFinished(30000))
        ADD_FAILURE() << "ofxdump did not finish";
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Captures month, day, hour, minute, second and year in that order, as in "Date posted: Wed
    // Jan  3 13:00:00 2024". The day may be padded with a second blank, and the weekday is
    // skipped.
    static const QRegularExpression data(
        QStringLiteral(R"(^\s*Date posted: \w{3} (\w{3}) +(\d{1,2}) (\d\d):(\d\d):(\d\d) (\d{4}))"));
    // The place in the list plus one is the month. An unknown name gives -1 + 1 = 0, which makes
    // the date invalid.
    static const QStringList meses = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString valorTag = QStringLiteral("Total money amount: ");
    const QString memoTag = QStringLiteral("Extra transaction information (memo): ");
    QList<Lancamento> r;
    // The block being read; empty between blocks, when lines are skipped.
    std::optional<Lancamento> atual;
    bool temData = false, temValor = false;
    // Ends the current block and keeps it only if both date and amount were seen. Calling it with
    // no open block changes nothing, so it may run on every line that is not indented.
    auto fechar = [&] {
        if (atual && temData && temValor)
            r.append(*atual);
        atual.reset();
        temData = temValor = false;
    };
    for (const QString& l : linhas) {
        // Fields are indented, so any other line ends the block, an empty one included. This comes
        // before the test for a title, so that a new title first stores the transaction before it.
        if (!l.startsWith(QLatin1Char(' ')))
            fechar();
        if (l.startsWith(QStringLiteral("ofx_proc_transaction()"))) {
            atual = Lancamento();
            continue;
        }
        if (!atual)
            continue;
        // Trimming also takes the blank that ends each label: a memo without text no longer
        // matches memoTag and stays empty. Blanks at the end of a memo are lost too.
        const QString t = l.trimmed();
        if (const auto m = data.match(l); m.hasMatch()) {
            const QDateTime utc(QDate(m.captured(6).toInt(), int(meses.indexOf(m.captured(1))) + 1,
                                      m.captured(2).toInt()),
                                QTime(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt()),
                                Qt::UTC);
            // A fixed offset, with no summer time. 10:59 UTC becomes 07:59 of the same day, and
            // 02:59 UTC on 1 February goes back to 23:59 on 31 January.
            atual->data = utc.toOffsetFromUtc(-3 * 3600).date();
            temData = true;
        } else if (t.startsWith(valorTag)) {
            atual->valor = Currency::fromDouble(t.mid(valorTag.size()).toDouble());
            temValor = true;
        } else if (t.startsWith(memoTag)) {
            atual->memo = t.mid(memoTag.size());
        }
    }
    // The last block may have no line after it to end it.
    fechar();
    return r;
}

} // namespace

// Against libofx, on every fixture both read: dates, amounts and memos agree.
TEST(PXOFXReader, AgreesWithLibofx)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("ofxdump"));
    if (programa.isEmpty())
        GTEST_SKIP() << "ofxdump (Debian package ofx) is not installed";
    // sem_fim_stmttrn.ofx is read by this reader but is not compared; the three fixtures that stop
    // the reading are left out too.
    const char* const comuns[] = {
        "sgml_sem_fechamento.ofx", "xml_com_fechamento.ofx", "uma_linha.ofx", "extrato.ofc",
        "ofc_ledger_vazio.ofc", "separadores_mistos.ofx", "fim_crlf.ofx", "fim_lf.ofx", "fim_cr.ofx",
        "utf8.ofx", "bom_utf8.ofx", "cp1252.ofx",
    };
    for (const char* nome : comuns) {
        SCOPED_TRACE(nome);
        const TOFXLeitura r = LerArquivo(fixture(nome));
        ASSERT_TRUE(r.lido()) << r.mensagem.toStdString();
        QList<Lancamento> nossos;
        for (const TOFXItem& i : r.extrato.Items)
            nossos.append({i.MovDate, i.Value, i.Desc});
        const QList<Lancamento> deles = ofxdump(programa, fixture(nome));
        // Guards the comparison: if both sides came out empty they would be equal and prove
        // nothing.
        EXPECT_FALSE(deles.isEmpty());
        EXPECT_EQ(nossos, deles);
    }
}
