// TDM.ConfiguraRelatorio, and a report printed from a query of the data module.

#include "TestEnv.h"
#include "base/report/Report.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Prints two cheques through a report set up by ConfiguraRelatorio and checks the outcome at three
// points: the output settings, the text of the printed page, and the document properties inside
// the PDF. ConfiguraRelatorio has to run before print(), because the title, author and subject
// found in the PDF are the ones held in the settings. pdfInfo gets those properties from the
// external pdfinfo tool; when the tool cannot run, it returns an empty text and the checks on it
// fail.
QString pdfInfo(const QString& pdf)
{
    QProcess p;
    // Asking for UTF-8 matches the fromUtf8 below; the title holds an accented letter that another
    // encoding would spoil.
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ConfiguraRelatorio, OutputSettingsOfTheProgram)
{
    TestEnv env;
    env.createDm();
    env.exec(QStringLiteral("INSERT INTO Cheque (Banco, Cheque, Vencimento, Valor, Nome) VALUES "
                            "('001', '000123', '2024-03-05 00:00:00', 150.5, 'Fulano'), "
                            "('237', '000124', '2024-03-06 00:00:00', 49.5, 'Beltrano')"));
    Query q(&env.dm().ADOConnection1);
    q.setSql(QStringLiteral("SELECT Banco, Cheque, Vencimento, Valor, Nome FROM Cheque ORDER BY Vencimento"));
    q.open();

    report::Report r;
    r.setDocumentName(QStringLiteral("Relatório de Cheques"));
    // Set before ConfiguraRelatorio runs, to show that a subject already given is kept while the
    // title is taken from the document name.
    r.settings().pdf.subject = QStringLiteral("Cheques");
    r.setData(q);
    r.detail().field(QStringLiteral("Banco"), 0, 10);
    r.detail().field(QStringLiteral("Cheque"), 12, 20);
    r.detail().field(QStringLiteral("Vencimento"), 35, 25);
    r.detail().field(QStringLiteral("Valor"), 60, 25).format(QStringLiteral("#,0.00;(#,0.00)")).right();
    r.detail().field(QStringLiteral("Nome"), 90, 50);
    // The sum is 150.5 + 49.5 = 200, which the "$" format must print as "R$ 200,00".
    r.summary().sum(QStringLiteral("Valor"), 60, 25).format(QStringLiteral("$#,0.00;-$#,0.00")).right();

    env.dm().ConfiguraRelatorio(r);
    const report::OutputSettings& s = r.settings();
    EXPECT_TRUE(s.allowPrintToFile);
    EXPECT_TRUE(s.savePrinterSetup);
    EXPECT_TRUE(s.email.enabled);
    EXPECT_EQ(s.email.subject, QStringLiteral("Relatório de Cheques"));
    EXPECT_FALSE(s.pdf.openAfter);
    EXPECT_EQ(s.pdf.author, QStringLiteral("Cheque VELT ( " CHEQUESVELT_SITE " )"));
    EXPECT_EQ(s.pdf.title, QStringLiteral("Relatório de Cheques"));
    EXPECT_EQ(s.pdf.subject, QStringLiteral("Cheques"));   // the report's own

    r.print();
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& printed = env.reports.printed[0];
    EXPECT_TRUE(printed.preview);
    EXPECT_EQ(printed.settings.documentName, QStringLiteral("Relatório de Cheques"));
    const QString text = printed.text();
    // The gaps between columns are matched with \s+ because their width in the extracted text
    // depends on the layout. The stored 2024-03-05 must come out as 05/03/2024 and 150.5 as
    // 150,50.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("001\\s+000123\\s+05/03/2024\\s+150,50\\s+Fulano")).match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("R$ 200,00")));

    const QString info = pdfInfo(printed.pdf);
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           Relatório de Cheques"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Author:          Cheque VELT ( " CHEQUESVELT_SITE " )")));
    EXPECT_TRUE(info.contains(QStringLiteral("Subject:         Cheques")));
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1")));
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_TRUE(env.dialogs.urls.empty());   // the PDF is not opened
}
