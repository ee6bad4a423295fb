// TDM.GerarXLS: the sheet is read back from the .xlsx file it writes.

#include "LimiteArquivo.h"
#include "TestEnv.h"
#include "XlsxSheet.h"
#include "base/db/MemTable.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exports data sets with GerarXLS and checks both sides of the result: the .xlsx file, read back
// cell by cell, and the messages and opened URLs recorded by the scripted dialogs. The fixture's
// Planilha table has one full row and one that is mostly null, while other tests build a MemTable
// with just the columns they need. Sheets are written to the temporary folder, so tests that look
// for leftover files point TMPDIR at a folder of their own before they export. Dates are compared
// as days since 30/12/1899 with the time as a fraction: 5 March 2024 at 10:30 is 45356.4375.
double excelDate(const QDateTime& dt)
{
    return double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// The file the export showed (the last URL opened).
QString shownFile(const ScriptedDialogs& dlg)
{
    // With no URL recorded the result is an empty string, since back() on an empty vector is
    // undefined; the caller's check of the sheet then fails in the normal way.
    return dlg.urls.empty() ? QString() : dlg.urls.back().toLocalFile();
}

// A temporary folder of the test's own while it lives (other tests run beside it).
class TemporariaPropria {
public:
    // dir_ is declared before antes_, so the folder is created under the previous TMPDIR, and only
    // then does the body point the variable at it. The object must exist before the export whose
    // files it is to catch.
    TemporariaPropria() : antes_(qgetenv("TMPDIR")) { qputenv("TMPDIR", dir_.path().toLocal8Bit()); }
    ~TemporariaPropria() { qputenv("TMPDIR", antes_); }
    // Hidden files are listed as well, so a leftover whose name starts with a dot is noticed too.
    QStringList arquivos() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir dir_;
    QByteArray antes_;
};

class GerarXLS : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        // Agencia is CHAR and the other text columns are TEXT because the export formats them
        // differently: the fixed-width column gets "@" and the others General.
        env.exec(QStringLiteral(
            "CREATE TABLE Planilha (Agencia CHAR(4), Conta TEXT(20), CNPJ TEXT(14), CMC7 TEXT(40), Obs TEXT(255), "
            "Numero INTEGER, Valor MONEY, Taxa REAL, Vencimento DATETIME)"));
        Query ins(&env.dm().ADOConnection1);
        ins.setSql(QStringLiteral("INSERT INTO Planilha VALUES (:ag, :conta, :cnpj, :cmc7, :obs, :num, :valor, :taxa, :venc)"));
        ins.setParam(QStringLiteral("ag"), QStringLiteral("0012"));
        ins.setParam(QStringLiteral("conta"), QStringLiteral("000123-4"));
        ins.setParam(QStringLiteral("cnpj"), QStringLiteral("11222333000181"));
        ins.setParam(QStringLiteral("cmc7"), QStringLiteral("<23712345<0180000015>900012345678:"));
        ins.setParam(QStringLiteral("obs"), QStringLiteral("=SOMA(A1:A9)"));
        ins.setParam(QStringLiteral("num"), 42);
        // Wrapped as a Currency, so the amount is bound as an exact decimal type and not as a
        // double.
        ins.setParam(QStringLiteral("valor"), QVariant::fromValue(Currency::parse(QStringLiteral("1234.5"))));
        ins.setParam(QStringLiteral("taxa"), 2.5);
        ins.setParam(QStringLiteral("venc"), QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        ins.exec();
        // The next statement has no placeholders, so the nine values bound for the first one are
        // dropped before it is set.
        ins.clearParams();
        ins.setSql(QStringLiteral("INSERT INTO Planilha (Conta, Valor) VALUES ('9', 0)"));   // nulls elsewhere
        ins.exec();
    }

    // Deletes every sheet the test had opened. A file that is already gone does no harm:
    // QFile::remove() just returns false.
    void TearDown() override
    {
        for (const QUrl& u : env.dialogs.urls)
            QFile::remove(u.toLocalFile());
    }

    TestEnv env;
};

} // namespace

TEST_F(GerarXLS, QueryColumnsByType)
{
    Query q(&env.dm().ADOConnection1);
    // SQLite sorts NULL below any number, so descending order puts the full row (42) in sheet row
    // 2 and the mostly null one in row 3. The cell references below rely on this.
    q.setSql(QStringLiteral("SELECT * FROM Planilha ORDER BY Numero DESC"));
    q.open();
    env.dm().GerarXLS(q);

    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join('\n').toStdString();
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    const QString file = shownFile(env.dialogs);
    EXPECT_TRUE(file.endsWith(QLatin1String(".xlsx")));
    XlsxSheet s(file);
    ASSERT_TRUE(s.ok());
    // One header row and two data rows.
    EXPECT_EQ(s.rowCount(), 3);

    // header: the field names, in bold
    const char* header[] = {"Agencia", "Conta", "CNPJ", "CMC7", "Obs", "Numero", "Valor", "Taxa", "Vencimento"};
    // Letter i belongs to header[i], so both lists must follow the column order of Planilha.
    const char cols[] = "ABCDEFGHI";
    for (int i = 0; i < 9; ++i) {
        XlsxCell h = s.cell(QString(QChar(cols[i])) + QLatin1Char('1'));
        EXPECT_EQ(h.value, QString::fromLatin1(header[i]));
        EXPECT_TRUE(h.bold) << header[i];
        EXPECT_TRUE(h.isString());
    }

    // texts stay texts: leading zeros, a long number, a CMC-7 band, a formula-like note
    EXPECT_EQ(s.cell("A2").value, QStringLiteral("0012"));
    EXPECT_TRUE(s.cell("A2").isString());
    EXPECT_EQ(s.cell("A2").numFmt, QStringLiteral("@"));   // a fixed-width column
    EXPECT_EQ(s.cell("B2").value, QStringLiteral("000123-4"));
    EXPECT_EQ(s.cell("B2").numFmt, QStringLiteral("General"));
    EXPECT_EQ(s.cell("C2").value, QStringLiteral("11222333000181"));
    EXPECT_TRUE(s.cell("C2").isString());
    EXPECT_EQ(s.cell("D2").value, QStringLiteral("<23712345<0180000015>900012345678:"));
    EXPECT_EQ(s.cell("E2").value, QStringLiteral("=SOMA(A1:A9)"));
    // Stored as a string and not as a formula, so a spreadsheet program shows the note as typed
    // instead of calculating it.
    EXPECT_TRUE(s.cell("E2").isString());
    EXPECT_FALSE(s.cell("B2").bold);

    // an integer: a number without a format; amounts: numbers with the amount format
    EXPECT_EQ(s.cell("F2").type, QStringLiteral("n"));
    EXPECT_EQ(s.cell("F2").value, QStringLiteral("42"));
    EXPECT_EQ(s.cell("F2").numFmt, QStringLiteral("General"));
    EXPECT_EQ(s.cell("G2").value.toDouble(), 1234.5);
    EXPECT_EQ(s.cell("G2").numFmt, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.cell("H2").value.toDouble(), 2.5);
    EXPECT_EQ(s.cell("H2").numFmt, QStringLiteral("#,##0.00"));
    // a date: a date value shown as dd/mm/yyyy
    EXPECT_EQ(s.cell("I2").type, QStringLiteral("n"));
    // The time stays in the value (45356.4375) although the format shows only the date.
    EXPECT_DOUBLE_EQ(s.cell("I2").value.toDouble(), excelDate(QDateTime(QDate(2024, 3, 5), QTime(10, 30))));
    EXPECT_EQ(s.cell("I2").numFmt, QStringLiteral("dd/mm/yyyy"));

    // nulls are empty cells (a null date is not 30/12/1899); a zero amount is a number
    EXPECT_FALSE(s.has("A3"));
    EXPECT_FALSE(s.has("I3"));
    EXPECT_EQ(s.cell("B3").value, QStringLiteral("9"));
    EXPECT_TRUE(s.cell("B3").isString());
    EXPECT_EQ(s.cell("G3").value.toDouble(), 0.0);

    // columns fit their contents
    EXPECT_GT(s.columnWidth(4), s.columnWidth(1));   // the CMC-7 band is wider than the agency
    // Sheet columns count from 1, so 4 is column D, and the CMC-7 text in it is 34 characters
    // long.
    EXPECT_GE(s.columnWidth(4), 34.0);

    // the data set is left after its last record
    EXPECT_TRUE(q.eof());
}

TEST_F(GerarXLS, MemTableLabelsAndTheValorRule)
{
    MemTable t;
    // The field is named Texto and its type is String: the title alone brings it under the amount
    // rule checked below.
    t.addColumn(QStringLiteral("Texto"), ColType::String, QStringLiteral("Valor"));   // a text labelled "Valor"
    t.addColumn(QStringLiteral("Total"), ColType::Money, QStringLiteral("Total Geral"));
    t.addColumn(QStringLiteral("Qtd"), ColType::Integer);
    t.addColumn(QStringLiteral("Dia"), ColType::Date, QStringLiteral("Vencimento"));
    t.addColumn(QStringLiteral("Pago"), ColType::Boolean);
    t.addColumn(QStringLiteral("Oculta"), ColType::String);
    t.column(5).visible = false;   // exported all the same
    // Text i lands in sheet row i + 2, under the header: "12,50" in A2 and "0012" in A6.
    // "1.234,50" is there because its thousands separator keeps it from being read as an amount.
    const char* textos[] = {"12,50", "-1,00", "abc", "1.234,50", "0012"};
    for (const char* tx : textos) {
        int r = t.appendRow();
        t.setValue(r, 0, QString::fromLatin1(tx));
        t.setValue(r, 1, QVariant::fromValue(Currency::parse(QStringLiteral("-7.25"))));
        t.setValue(r, 2, 3);
        t.setValue(r, 4, true);
        t.setValue(r, 5, QStringLiteral("x"));
    }
    // Only the first row gets a date, so D2 must hold one and D3 must not exist.
    t.setValue(0, 3, QDate(2024, 2, 29));
    env.dm().GerarXLS(t);

    ASSERT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join('\n').toStdString();
    XlsxSheet s(shownFile(env.dialogs));
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.cell("A1").value, QStringLiteral("Valor"));
    EXPECT_EQ(s.cell("B1").value, QStringLiteral("Total Geral"));
    EXPECT_EQ(s.cell("C1").value, QStringLiteral("Qtd"));   // no title: the name
    EXPECT_EQ(s.cell("D1").value, QStringLiteral("Vencimento"));
    EXPECT_EQ(s.cell("F1").value, QStringLiteral("Oculta"));

    // "Valor" texts that read as amounts become numbers with the amount format
    EXPECT_EQ(s.cell("A2").type, QStringLiteral("n"));
    EXPECT_EQ(s.cell("A2").value.toDouble(), 12.5);
    EXPECT_EQ(s.cell("A2").numFmt, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.cell("A3").value.toDouble(), -1.0);   // -1 is an amount like any other
    // ... the others stay texts
    for (const char* ref : {"A4", "A5"})
        EXPECT_TRUE(s.cell(ref).isString()) << ref;
    EXPECT_EQ(s.cell("A5").value, QStringLiteral("1.234,50"));
    EXPECT_EQ(s.cell("A6").value.toDouble(), 12.0);   // "0012" reads as an amount in a "Valor" column

    EXPECT_EQ(s.cell("B2").value.toDouble(), -7.25);
    EXPECT_EQ(s.cell("B2").numFmt, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.cell("C2").value, QStringLiteral("3"));
    // Without a time the value is a whole number of days, 45351 for 29 February 2024.
    EXPECT_EQ(s.cell("D2").value.toDouble(), excelDate(QDateTime(QDate(2024, 2, 29), QTime())));
    EXPECT_EQ(s.cell("D2").numFmt, QStringLiteral("dd/mm/yyyy"));
    EXPECT_FALSE(s.has("D3"));
    EXPECT_EQ(s.cell("E2").value, QStringLiteral("True"));
    EXPECT_EQ(s.cell("F6").value, QStringLiteral("x"));
    // A position equal to the row count is one past the last row, the same end position that eof()
    // reports for a query.
    EXPECT_EQ(t.current(), t.rowCount());
}

TEST_F(GerarXLS, EmptyDataSetGivesTheHeaderOnly)
{
    MemTable t;
    t.addColumn(QStringLiteral("Nome"), ColType::String);
    t.addColumn(QStringLiteral("Valor"), ColType::Money);
    // No rows is not an error: the sheet is still written and shown, with its header alone.
    env.dm().GerarXLS(t);
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    XlsxSheet s(shownFile(env.dialogs));
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.rowCount(), 1);
    EXPECT_TRUE(s.cell("A1").bold);
    EXPECT_EQ(s.cell("B1").value, QStringLiteral("Valor"));
    EXPECT_TRUE(env.dialogs.messages.empty());
}

// What a test shows the viewer it stands in for is gone with the test.
TEST(GerarXLSTemporarios, NoSheetIsLeftInTheTemporaryFolder)
{
    // Lives outside the inner block, so the folder can still be listed after env is destroyed.
    TemporariaPropria tmp;
    {
        // This test has no fixture and so no TearDown() to delete the sheet; it has to disappear
        // when env is destroyed.
        TestEnv env;
        env.createDm();
        MemTable t;
        t.addColumn(QStringLiteral("Texto"), ColType::String);
        t.setValue(t.appendRow(), 0, QStringLiteral("x"));
        env.dm().GerarXLS(t);
        ASSERT_EQ(env.dialogs.urls.size(), 1u);
        EXPECT_TRUE(QFile::exists(env.dialogs.urls.back().toLocalFile()));
        EXPECT_EQ(tmp.arquivos().size(), 1);
    }
    EXPECT_EQ(tmp.arquivos(), QStringList());
}

// A sheet that does not fit (a file-size limit, as a full disk) shows why and
// leaves no file, whole or cut, to be opened.
TEST_F(GerarXLS, ASheetThatDoesNotFitLeavesNoFile)
{
    TemporariaPropria tmp;
    MemTable t;
    t.addColumn(QStringLiteral("Obs"), ColType::String);
    // The number makes each text different, so neither shared strings nor the compression of the
    // .xlsx format can shrink the sheet below the limit.
    for (int i = 0; i < 3000; ++i)
        t.setValue(t.appendRow(), 0, QStringLiteral("linha %1 de uma lista longa").arg(i));
    {
        // The block confines the limit to the export, so it no longer applies when the checks run
        // and write their own output.
        LimiteArquivo::NesteProcesso limite(2048);
        ASSERT_TRUE(limite.ok());
        env.dm().GerarXLS(t);
    }
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.last().text.startsWith(QStringLiteral("Erro ao gerar a planilha: ")))
        << env.dialogs.last().text.toStdString();
    EXPECT_TRUE(env.dialogs.urls.empty());
    EXPECT_EQ(tmp.arquivos(), QStringList());
}

TEST_F(GerarXLS, EveryExportHasItsOwnFile)
{
    MemTable t;
    t.addColumn(QStringLiteral("Nome"), ColType::String);
    env.dm().GerarXLS(t);
    env.dm().GerarXLS(t);
    ASSERT_EQ(env.dialogs.urls.size(), 2u);
    // The two exports have identical content, so the names must differ for a reason other than the
    // data; the first sheet must also survive the second export.
    EXPECT_NE(env.dialogs.urls[0], env.dialogs.urls[1]);
    EXPECT_TRUE(QFile::exists(env.dialogs.urls[0].toLocalFile()));
    // Masking with the bits for other users must leave nothing: other accounts on the machine can
    // neither read nor write the exported data.
    EXPECT_EQ(QFile(env.dialogs.urls[1].toLocalFile()).permissions() & (QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(GerarXLS, FailuresShowTheBoxAndNoSheet)
{
    // A folder of the test's own makes a partly written sheet visible as a leftover file.
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());

    // a text longer than a cell takes
    MemTable t;
    t.addColumn(QStringLiteral("Obs"), ColType::String);
    // 40000 characters exceed the 32767 a cell can hold. The message counts data rows, so this is
    // row 1 although it would be row 2 of the sheet.
    t.setValue(t.appendRow(), 0, QString(40000, QChar('x')));
    env.dm().GerarXLS(t);
    // Messages pile up over the three failures of this test, hence the expected counts 1, 2 and 3.
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(env.dialogs.last().icon, Dlg::Critical);
    EXPECT_EQ(env.dialogs.last().buttons, int(Dlg::Ok));
    EXPECT_EQ(env.dialogs.last().text,
              QStringLiteral("Erro ao gerar a planilha: o texto da linha 1, coluna \"Obs\", passa de 32767 caracteres"));
    EXPECT_TRUE(env.dialogs.urls.empty());
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()) << QDir(tmp.path()).entryList().join(' ').toStdString();

    // a closed query
    Query closed(&env.dm().ADOConnection1);
    // The statement is set but open() is never called, so there are no fields or rows to read.
    closed.setSql(QStringLiteral("SELECT * FROM Planilha"));
    env.dm().GerarXLS(closed);
    ASSERT_EQ(env.dialogs.messages.size(), 2u);
    EXPECT_EQ(env.dialogs.last().text, QStringLiteral("Erro ao gerar a planilha: A consulta não está aberta."));
    EXPECT_TRUE(env.dialogs.urls.empty());

    // no program to show the sheet
    env.dialogs.urlResult = false;
    // A table without rows is enough, since an empty data set exports normally; the failure can
    // then only come from opening the file.
    MemTable ok;
    ok.addColumn(QStringLiteral("Nome"), ColType::String);
    env.dm().GerarXLS(ok);
    ASSERT_EQ(env.dialogs.messages.size(), 3u);
    // Only the start is compared, because the rest of the text depends on the sheet that was
    // generated.
    EXPECT_TRUE(env.dialogs.last().text.startsWith(QStringLiteral("Erro ao gerar a planilha: nenhum programa abriu a planilha ")));

    qputenv("TMPDIR", oldTmp);
    // qgetenv() returns an empty array for an unset variable, so an empty old value is taken as
    // unset and the variable is removed again.
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
}
