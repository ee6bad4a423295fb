// The report layer: small reports rendered to PDF and read back as text.

#include "ScriptedDialogs.h"
#include "ScriptedReportOutput.h"
#include "base/Clock.h"
#include "base/Formats.h"
#include "base/db/MemTable.h"
#include "base/report/Report.h"
#include "base/report/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QPrinter>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using report::Report;

namespace {

// Amounts are written with a point and up to four decimals: c("1.0049") keeps the two last digits
// that a two-decimal format hides. The text is read as Latin-1, so accented or other non-ASCII
// characters do not belong in it.
Currency c(const char* text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Cheques of clients: Cliente, Mes, Vencimento, Cheque, Valor, Destino.
MemTable cheques()
{
    MemTable t;
    t.addColumn(QStringLiteral("Cliente"), ColType::String);
    t.addColumn(QStringLiteral("Mes"), ColType::Integer);
    t.addColumn(QStringLiteral("Vencimento"), ColType::Date);
    t.addColumn(QStringLiteral("Cheque"), ColType::String);
    t.addColumn(QStringLiteral("Valor"), ColType::Money);
    t.addColumn(QStringLiteral("Destino"), ColType::String);
    return t;
}

// Fills one row. Mes is derived from the due date, so the two cannot disagree: 5 March 2024 gives
// 3. The year is not in Mes. The tests add rows already ordered by client and then by date, which
// is the order the groups of defineReport need.
void addCheque(MemTable& t, const QString& cliente, QDate venc, const QString& cheque, Currency valor,
               const QString& destino = QString())
{
    // The index of the new row is what ties the following setValue calls together.
    int r = t.appendRow();
    t.setValue(r, QStringLiteral("Cliente"), cliente);
    t.setValue(r, QStringLiteral("Mes"), venc.month());
    t.setValue(r, QStringLiteral("Vencimento"), venc);
    t.setValue(r, QStringLiteral("Cheque"), cheque);
    // Currency is a class of the program, so QVariant has no constructor for it and the value must
    // be wrapped with fromValue.
    t.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(valor));
    t.setValue(r, QStringLiteral("Destino"), destino);
}

// The usual layout: client groups with a month group inside.
void defineReport(Report& r, MemTable& t)
{
    // The two numbers of an item are its left edge and its width. Valor keeps 60 and 30 in the
    // page header, the detail, both group footers and the summary, so the amounts stand under each
    // other. Move one and the others must follow.
    r.setDocumentName(QStringLiteral("Relatório de Teste"));
    r.setData(t);
    r.title().text(QStringLiteral("Relatório de Cheques de Teste"), 0).bold().size(14);
    r.pageHeader().text(QStringLiteral("Cheque"), 0, 30).bold();
    r.pageHeader().text(QStringLiteral("Valor"), 60, 30).bold().right();
    r.pageHeader().line().atBottom();
    // The order of the addGroup calls sets the nesting: Cliente comes first, so it is the outer
    // group and the one that group(0) returns, and Mes breaks inside it.
    auto& cli = r.addGroup(QStringLiteral("Cliente")).keepTogether();
    cli.header().text(QStringLiteral("Cliente:"), 0, 20).bold();
    cli.header().field(QStringLiteral("Cliente"), 20, 80).bold();
    cli.footer().text(QStringLiteral("Total do Cliente:"), 0, 40);
    // The part after the semicolon formats negative amounts. 1030.5 prints as "R$ 1.030,50" and
    // -5.25 as "-R$ 5,25".
    cli.footer().sum(QStringLiteral("Valor"), 60, 30).format(QStringLiteral("$#,0.00;-$#,0.00")).right();
    cli.footer().text(QStringLiteral("Nº de Cheques do Cliente:"), 100, 50);
    cli.footer().count(150, 15).right();
    auto& mes = r.addGroup(QStringLiteral("Mes"));
    // Mes holds just a number, so the heading takes the due date and formats it as month and year:
    // 05/03/2024 gives "março - 2024".
    mes.header().field(QStringLiteral("Vencimento"), 5, 80).format(QStringLiteral("mmmm - yyyy")).italic();
    mes.footer().text(QStringLiteral("Total do Mês:"), 5, 40);
    mes.footer().sum(QStringLiteral("Valor"), 60, 30).format(QStringLiteral("$#,0.00;-$#,0.00")).right();
    r.detail().field(QStringLiteral("Cheque"), 0, 30);
    // Rows show negative amounts in parentheses, unlike the totals: -5.25 prints as "(5,25)" here
    // and as "-R$ 5,25" in a footer.
    r.detail().field(QStringLiteral("Valor"), 60, 30).format(QStringLiteral("#,0.00;(#,0.00)")).right();
    r.detail().field(QStringLiteral("Vencimento"), 100, 25);
    r.summary().text(QStringLiteral("Total em Cheques:"), 0, 40).bold();
    // The same sum as in the footers, but placed in the summary it belongs to no group and covers
    // all the rows.
    r.summary().sum(QStringLiteral("Valor"), 60, 30).format(QStringLiteral("$#,0.00;-$#,0.00")).right().bold();
    r.summary().text(QStringLiteral("Nº de Cheques:"), 100, 40).bold();
    r.summary().count(150, 15).right().bold();
    r.pageFooter().line();
    r.pageFooter().printDateTime(0, 60).top(1);
    // The footer of page one already names the last page, so the number of pages must be known
    // before that footer's text is final.
    r.pageFooter().pageOfPages(140, 57).top(1).right();
}

QStringList pages(const QString& text)
{
    // Pages are divided by form feeds. A feed after the last page leaves an empty piece: "A\fB\f"
    // splits into three, and the loop below cuts that back to two. Blank pieces before the last
    // page with text stay, so the indexes still match the page numbers.
    QStringList p = text.split(QChar('\f'));
    while (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

// Gives each test a temporary folder that is deleted with the fixture, and a render step that goes
// all the way through a PDF file, so the tests judge what is on the page and not the report's
// inner state.
class ReportTest : public ::testing::Test {
protected:
    QString render(Report& r)
    {
        // The counter gives each render a file of its own, r1.pdf, r2.pdf and so on, so a second
        // render in a test can never be answered by the text of the first.
        QString file = dir.filePath(QStringLiteral("r%1.pdf").arg(++n));
        r.renderToPdf(file);
        return pdfText(file);
    }
    QTemporaryDir dir;
    int n = 0;
};

bool has(const QString& text, const QString& pattern)
{
    // The pattern may match anywhere in the text. Callers join neighbouring columns with \s+,
    // since the gap between them depends on the layout, and must escape $ and parentheses, which
    // are operators in a pattern.
    return QRegularExpression(pattern).match(text).hasMatch();
}

} // namespace

// Renders four cheques of two clients on one page and checks each band's text, the totals at the
// three levels and the order of the bands.
TEST_F(ReportTest, GroupsTotalsAndPageFooter)
{
    MemTable t = cheques();
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 3, 5), QStringLiteral("000101"), c("10"));
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 3, 20), QStringLiteral("000102"), c("20.5"));
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 4, 2), QStringLiteral("000103"), c("1000"));
    // This row has the same Mes, 4, as Ana's last one. The month total can break here only because
    // the client group around it does; without that, April would show 994,75 across two clients.
    addCheque(t, QStringLiteral("Bruno"), QDate(2024, 4, 9), QStringLiteral("000201"), c("-5.25"));
    ScopedClock relogio(QDate(2024, 4, 30), QTime(18, 5, 9));   // the footer's print date
    Report r;
    defineReport(r, t);
    const QString text = render(r);
    // Without text each check below would fail too, so the test stops here with one clear failure.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(r.pageCount(), 1);

    EXPECT_TRUE(has(text, QStringLiteral("Relatório de Cheques de Teste"))) << text.toStdString();
    EXPECT_TRUE(has(text, QStringLiteral("Cheque\\s+Valor")));
    EXPECT_TRUE(has(text, QStringLiteral("Cliente:\\s+Ana")));
    EXPECT_TRUE(has(text, QStringLiteral("Cliente:\\s+Bruno")));
    EXPECT_TRUE(has(text, QStringLiteral("março - 2024")));
    EXPECT_TRUE(has(text, QStringLiteral("000101\\s+10,00\\s+05/03/2024")));
    EXPECT_TRUE(has(text, QStringLiteral("000201\\s+\\(5,25\\)\\s+09/04/2024")));
    // month totals restart inside each client; client totals and counts
    EXPECT_TRUE(has(text, QStringLiteral("Total do Mês:\\s+R\\$ 30,50")));
    EXPECT_TRUE(has(text, QStringLiteral("Total do Mês:\\s+R\\$ 1.000,00")));
    EXPECT_TRUE(has(text, QStringLiteral("Total do Mês:\\s+-R\\$ 5,25")));
    // Ana's two months together: 30.50 + 1000 = 1030.50, over 3 cheques.
    EXPECT_TRUE(has(text, QStringLiteral("Total do Cliente:\\s+R\\$ 1.030,50\\s+Nº de Cheques do Cliente:\\s+3")));
    EXPECT_TRUE(has(text, QStringLiteral("Total do Cliente:\\s+-R\\$ 5,25\\s+Nº de Cheques do Cliente:\\s+1")));
    // Both clients: 1030.50 - 5.25 = 1025.25, over 3 + 1 cheques.
    EXPECT_TRUE(has(text, QStringLiteral("Total em Cheques:\\s+R\\$ 1.025,25\\s+Nº de Cheques:\\s+4")));
    EXPECT_TRUE(has(text, QStringLiteral("30/04/2024 18:05:09\\s+Página 1 de 1")));

    // bands in their order
    const qsizetype ana = text.indexOf(QStringLiteral("Ana")), marco = text.indexOf(QStringLiteral("março")),
                    abril = text.indexOf(QStringLiteral("abril - 2024")),
                    totalAna = text.indexOf(QStringLiteral("Total do Cliente")),
                    bruno = text.indexOf(QStringLiteral("Bruno")), total = text.indexOf(QStringLiteral("Total em Cheques"));
    // The blank after "Cheque" matters: it passes over "Cheques" in the title, so the position
    // found is that of the column heading.
    EXPECT_LT(text.indexOf(QStringLiteral("Relatório de Cheques de Teste")), text.indexOf(QStringLiteral("Cheque ")));
    EXPECT_LT(ana, marco);
    EXPECT_LT(marco, abril);
    EXPECT_LT(abril, totalAna);
    EXPECT_LT(totalAna, bruno);
    EXPECT_LT(bruno, total);
}

// Two groups of 40 rows each: one fits on the first page, both do not. Whether group B starts on
// page one therefore depends on keepTogether alone.
TEST_F(ReportTest, KeepTogetherMovesAGroupToTheNextPage)
{
    MemTable t = cheques();
    // The number is padded to three digits, so the rows run from A000 to A039 and the checks can
    // name the first and the last of a group.
    for (int i = 0; i < 40; ++i)
        addCheque(t, QStringLiteral("Grupo A"), QDate(2024, 5, 1), QStringLiteral("A%1").arg(i, 3, 10, QChar('0')), c("1"));
    for (int i = 0; i < 40; ++i)
        addCheque(t, QStringLiteral("Grupo B"), QDate(2024, 5, 1), QStringLiteral("B%1").arg(i, 3, 10, QChar('0')), c("2"));

    Report together;
    defineReport(together, t);
    QStringList p = pages(render(together));
    // The checks below index p[0] and p[1], so a wrong number of pages has to end the test here.
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(together.pageCount(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("A039")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Grupo B")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("B000")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Grupo B")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("B039")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Página 1 de 2")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Página 2 de 2")));
    // the title prints once, the page header on every page
    EXPECT_FALSE(p[1].contains(QStringLiteral("Relatório de Cheques de Teste")));
    EXPECT_TRUE(has(p[1], QStringLiteral("Cheque\\s+Valor")));
    // 40 cheques of 1 and 40 of 2 make 120, which shows that the totals carry across the page
    // break.
    EXPECT_TRUE(has(p[1], QStringLiteral("Total em Cheques:\\s+R\\$ 120,00\\s+Nº de Cheques:\\s+80")));

    // without keeping together, group B starts where group A ends
    Report flowing;
    defineReport(flowing, t);
    // defineReport switched it on for the client group, so it is switched off again after that
    // call and before the render.
    flowing.group(0).keepTogether(false);
    p = pages(render(flowing));
    // Still two pages, because 80 rows are too many for one; what changes is where group B begins.
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Grupo B")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("B000")));
}

TEST_F(ReportTest, SumsAreExact)
{
    MemTable t = cheques();
    // 1,0049 shows as 1,00, but two of them sum to 2,0098, shown 2,01
    addCheque(t, QStringLiteral("X"), QDate(2024, 1, 1), QStringLiteral("1"), c("1.0049"));
    addCheque(t, QStringLiteral("X"), QDate(2024, 1, 1), QStringLiteral("2"), c("1.0049"));
    // Ten times 0.1 has no exact sum in binary floating point, while in decimal amounts it is
    // exactly 1.
    for (int i = 0; i < 10; ++i)
        addCheque(t, QStringLiteral("Y"), QDate(2024, 1, 1), QStringLiteral("3"), c("0.1"));
    Report r;
    defineReport(r, t);
    const QString text = render(r);
    EXPECT_TRUE(has(text, QStringLiteral("1\\s+1,00\\s+01/01/2024")));
    EXPECT_TRUE(has(text, QStringLiteral("Total do Cliente:\\s+R\\$ 2,01"))) << text.toStdString();
    EXPECT_TRUE(has(text, QStringLiteral("Total do Cliente:\\s+R\\$ 1,00\\s+Nº de Cheques do Cliente:\\s+10")));
    // 2.0098 + 1 = 3.0098, shown as 3,01. Adding up the rounded rows as printed would give 3,00.
    EXPECT_TRUE(has(text, QStringLiteral("Total em Cheques:\\s+R\\$ 3,01")));
}

TEST_F(ReportTest, CallbacksHiddenBandsAndWrapping)
{
    MemTable t = cheques();
    // Added before the rows, so each of them has the cell; it stays null in a row until the test
    // sets it.
    t.addColumn(QStringLiteral("limite"), ColType::Money);
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("1"), c("60"));
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 2), QStringLiteral("2"), c("45"));
    addCheque(t, QStringLiteral("Bruno"), QDate(2024, 1, 3), QStringLiteral("3"), c("10"));
    // Rows 0 and 1 are both of Ana, so the footer finds the same limit whichever of her rows it
    // reads. Bruno's row 2 is left null on purpose.
    t.setValue(0, QStringLiteral("limite"), QVariant::fromValue(c("100")));
    t.setValue(1, QStringLiteral("limite"), QVariant::fromValue(c("100")));

    Report r;
    r.setData(t);
    auto& g = r.addGroup(QStringLiteral("Cliente"));
    g.header().field(QStringLiteral("Cliente"), 0, 50);
    g.footer().field(QStringLiteral("Cliente"), 0, 40);
    g.footer().text(QStringLiteral("Saldo:"), 60, 20);
    // the balance left: the limit less the group's total, at print time
    g.footer()
        .calc([](const report::PrintContext& ctx) {
            // For Ana 100 - (60 + 45) = -5, which the second part of the format prints as "-
            // 5,00". A null limite counts as zero, so Bruno gets 0 - 10.
            return Formats::formatCurrency(QStringLiteral("#,0.00;- #,0.00"),
                                           ctx.field(QStringLiteral("limite")).asCurrency() - ctx.sum(QStringLiteral("Valor")));
        }, 80, 30)
        .right();
    r.detail().field(QStringLiteral("Cheque"), 0, 20);
    // In the summary the context counts the rows of the whole report, 3 here, and not those of the
    // last group.
    r.summary().calc([](const report::PrintContext& ctx) {
        return QStringLiteral("Linhas %1, página %2").arg(ctx.count()).arg(ctx.page());
    }, 0, 80);

    QString text = render(r);
    EXPECT_TRUE(has(text, QStringLiteral("Ana\\s+Saldo:\\s+- 5,00"))) << text.toStdString();
    EXPECT_TRUE(has(text, QStringLiteral("Bruno\\s+Saldo:\\s+- 10,00")));   // no limit: the negative of the total
    EXPECT_TRUE(text.contains(QStringLiteral("Linhas 3, página 1")));

    // the detail and the group header hidden: footers and summary only
    r.detail().setVisible(false);
    g.header().setVisible(false);
    // The same report is rendered again, so its totals must start from zero. If they carried over,
    // Ana's 105 would become 210 and her balance -110.
    text = render(r);
    EXPECT_TRUE(has(text, QStringLiteral("Ana\\s+Saldo:\\s+- 5,00")));
    // The name was printed by the header and by the footer; with the header hidden, the footer's
    // one is left.
    EXPECT_EQ(text.count(QStringLiteral("Ana")), 1);
    // (?m) lets ^ and $ match at each line, so this looks for a line holding a cheque number
    // alone, as the hidden detail would print it.
    EXPECT_FALSE(has(text, QStringLiteral("(?m)^\\s*[123]\\s*$")));

    // a long text wraps within its column and pushes the next row down
    MemTable w = cheques();
    addCheque(w, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("PRIMEIRO"), c("1"),
              QStringLiteral("começo de um destino bem comprido que não cabe numa linha só da coluna estreita fim"));
    addCheque(w, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("SEGUNDO"), c("1"));
    Report wr;
    wr.setData(w);
    wr.detail().field(QStringLiteral("Cheque"), 0, 25);
    wr.detail().field(QStringLiteral("Destino"), 30, 40).wrap();
    wr.detail().field(QStringLiteral("Valor"), 75, 20).right();
    const QStringList lines = render(wr).split('\n');
    // Gives the first line that contains the text, or -1 if there is none.
    auto lineOf = [&](const QString& s) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(s))
                return i;
        return -1;
    };
    // The first and the last word of the long text mark the first and the last line that it fills.
    const int start = lineOf(QStringLiteral("começo")), end = lineOf(QStringLiteral(" fim")),
              second = lineOf(QStringLiteral("SEGUNDO"));
    // The loop at the end reads lines[start], so a start of -1 must not get that far.
    ASSERT_GE(start, 0);
    EXPECT_EQ(start, lineOf(QStringLiteral("PRIMEIRO")));
    // More than one line apart means that the text took at least three lines.
    EXPECT_GT(end, start + 1) << lines.join(QChar(10)).toStdString();
    EXPECT_GT(second, end);
    // The unwrapped text has over 80 characters, so a line under 60 cannot hold all of it.
    for (int i = start; i <= end; ++i)
        EXPECT_LT(lines[i].trimmed().size(), 60) << lines[i].toStdString();
}

TEST_F(ReportTest, LandscapeAndMissingFields)
{
    MemTable t = cheques();
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("1"), c("1"));
    Report r;
    r.setData(t);
    r.setOrientation(QPageLayout::Landscape);
    r.detail().field(QStringLiteral("Cheque"), 0, 20);
    r.detail().text(QStringLiteral("na margem direita"), 240, 40);   // only on a landscape page
    const QString text = render(r);
    EXPECT_TRUE(text.contains(QStringLiteral("na margem direita")));

    Report bad;
    bad.setData(t);
    // An unknown name is accepted here, as this call stands outside the try; the error is expected
    // from renderToPdf, where the fields meet the data.
    bad.detail().field(QStringLiteral("NaoExiste"), 0, 20);
    try {
        bad.renderToPdf(dir.filePath(QStringLiteral("bad.pdf")));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Campo 'NaoExiste' não encontrado nos dados do relatório."));
    }
}

TEST_F(ReportTest, ABoxIsDrawnAroundItsTextAndTheBandMakesRoomForIt)
{
    MemTable t = cheques();
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("1"), c("1"));
    Report r;
    r.setData(t);
    r.setMargins(10);
    // a box 20 mm down from the band's top, 40 x 20 mm, with its caption inside
    r.title().box(20, 40, 20).top(20).thickness(0.6);
    r.title().text(QStringLiteral("Grau de sigilo:"), 22, 36).top(22);
    r.detail().text(QStringLiteral("abaixo da caixa"), 0, 60);
    const QString pdf = dir.filePath(QStringLiteral("caixa.pdf"));
    r.renderToPdf(pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Grau de sigilo:")));
    EXPECT_TRUE(text.contains(QStringLiteral("abaixo da caixa")));

    // the page as a picture at 10 dots per mm
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("caixa"))});
    ASSERT_TRUE(ppm.waitForFinished(30000));
    QImage img(dir.filePath(QStringLiteral("caixa.png")));
    ASSERT_FALSE(img.isNull());
    auto escuro = [&](double xmm, double ymm) {
        // the darkest dot within 0.5 mm
        int menor = 255;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                menor = std::min(menor, qGray(img.pixel(int(xmm * 10) + dx, int(ymm * 10) + dy)));
        return menor < 100;
    };
    const double x0 = 10 + 20, y0 = 10 + 20;   // margins + offsets
    EXPECT_TRUE(escuro(x0, y0 + 10));          // left edge
    EXPECT_TRUE(escuro(x0 + 40, y0 + 10));     // right edge
    EXPECT_TRUE(escuro(x0 + 20, y0));          // top edge
    EXPECT_TRUE(escuro(x0 + 20, y0 + 20));     // bottom edge
    EXPECT_FALSE(escuro(x0 + 30, y0 + 15));    // inside, below the caption
    // the detail starts below the box: nothing printed beside it
    bool algo = false;
    for (int y = int(y0 * 10) + 10; y < int((y0 + 20) * 10); y += 2)
        for (int x = 105; x < int(x0 * 10) - 10; x += 2)
            algo = algo || qGray(img.pixel(x, y)) < 100;
    EXPECT_FALSE(algo);
}

// A line under each row leaves room before the next row's text, accents included.
TEST_F(ReportTest, ALineUnderARowDoesNotTouchTheNextRowsText)
{
    MemTable t = cheques();
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("ÁÉÍ"), c("1"));
    addCheque(t, QStringLiteral("Bia"), QDate(2024, 1, 2), QStringLiteral("ÂÊÔ"), c("2"));
    Report r;
    r.setData(t);
    r.setMargins(10);
    r.detail().field(QStringLiteral("Cheque"), 0, 30).size(10);
    r.detail().line().atBottom();
    const QString pdf = dir.filePath(QStringLiteral("linhas.pdf"));
    r.renderToPdf(pdf);
    QProcess ppm;   // 10 dots per mm
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("linhas"))});
    ASSERT_TRUE(ppm.waitForFinished(30000));
    QImage img(dir.filePath(QStringLiteral("linhas.png")));
    ASSERT_FALSE(img.isNull());
    auto linha = [&](int y) { return qGray(img.pixel(1500, y)) < 160; };   // 150 mm across: only lines there
    auto texto = [&](int y) {
        for (int x = 100; x < 400; ++x)
            if (qGray(img.pixel(x, y)) < 160 && !linha(y))
                return true;
        return false;
    };
    int y = 0;
    while (y < img.height() && !linha(y))
        ++y;
    ASSERT_LT(y, img.height()) << "no line under the first row";
    while (linha(y))
        ++y;
    int livre = 0;
    while (y + livre < img.height() && !texto(y + livre))
        ++livre;
    ASSERT_LT(y + livre, img.height()) << "no second row";
    EXPECT_GE(livre, 3) << "the second row's text is " << livre << " dots (0.1 mm) under the line";
}

TEST_F(ReportTest, PrintGoesThroughTheOutputService)
{
    // Nothing passes this object to the report. While it exists, print ends up in its printed
    // list, so it must be created before the first print.
    ScriptedReportOutput out;
    MemTable t = cheques();
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("1"), c("1"));
    Report r;
    defineReport(r, t);
    // Preview is never set before this call, so the first entry also checks that it is on by
    // default.
    r.print();
    r.settings().preview = false;
    r.print();
    ASSERT_EQ(out.printed.size(), 2u);
    EXPECT_TRUE(out.printed[0].preview);
    EXPECT_FALSE(out.printed[1].preview);
    EXPECT_EQ(out.printed[0].settings.documentName, QStringLiteral("Relatório de Teste"));
    EXPECT_EQ(out.printed[0].pages, 1);
    EXPECT_TRUE(out.printed[1].text().contains(QStringLiteral("Cliente:")));
}

TEST(ReportOutput, EmailAttachesThePdf)
{
    ScriptedDialogs dlg;
    MemTable t = cheques();
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("1"), c("1"));
    Report r;
    defineReport(r, t);
    // A slash cannot be part of a file name, so the attached file is expected to have an
    // underscore in its place.
    r.setDocumentName(QStringLiteral("Relatório de Cheques / Situação"));
    // Quotes, & and $( ) mean something to a shell. They must arrive unchanged as a single
    // argument, with no shell in between.
    r.settings().email.subject = QStringLiteral("Assunto & \"aspas\"; $(rm -rf ~)");
    ASSERT_TRUE(report::sendByEmail(r));
    ASSERT_EQ(dlg.programs.size(), 1u);
    const QStringList call = dlg.programs[0];
    // The program, three arguments for the subject and two for the attachment; the indexes below
    // rely on this count.
    ASSERT_EQ(call.size(), 6);
    EXPECT_EQ(call[0], QStringLiteral("xdg-email"));
    EXPECT_EQ(call.mid(1, 3), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                           QStringLiteral("Assunto & \"aspas\"; $(rm -rf ~)")}));
    EXPECT_EQ(call[4], QStringLiteral("--attach"));
    const QString pdf = call[5];
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("/Relatório de Cheques _ Situação.pdf"))) << pdf.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Cliente:")));
    // sendByEmail leaves the file on disk for the mail program to read, so the test removes it,
    // together with the folder around it.
    QDir(QFileInfo(pdf).path()).removeRecursively();

    // From here on a program fails to start. One message in the list afterwards also shows that
    // the successful send above raised none.
    dlg.programResult = false;
    EXPECT_FALSE(report::sendByEmail(r));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(dlg.last().text, QStringLiteral("Não foi possível abrir o programa de e-mail."));
    // The failed send wrote its PDF too; the path is the last argument of the last call recorded.
    QDir(QFileInfo(dlg.programs.back().last()).path()).removeRecursively();
}

TEST(ReportOutput, PrinterSetupKeptPerDocument)
{
    // Setups are kept outside any printer object, so those left by another test must go first, and
    // this test's own go at the end.
    report::PrinterSetup::clear();
    QTemporaryDir dir;
    {
        // This printer ends with its block, so what the next one shows can come from the saved
        // setup alone.
        QPrinter chosen;
        chosen.setOutputFileName(dir.filePath(QStringLiteral("saida.pdf")));
        chosen.setCopyCount(3);
        chosen.setColorMode(QPrinter::GrayScale);
        report::PrinterSetup::save(QStringLiteral("Relatório A"), chosen);
    }
    QPrinter a;
    ASSERT_TRUE(report::PrinterSetup::restore(QStringLiteral("Relatório A"), a));
    EXPECT_EQ(a.copyCount(), 3);
    EXPECT_EQ(a.colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(a.outputFileName(), dir.filePath(QStringLiteral("saida.pdf")));
    // A name without a saved setup gives false and leaves the printer with its default of one
    // copy.
    QPrinter b;
    EXPECT_FALSE(report::PrinterSetup::restore(QStringLiteral("Relatório B"), b));
    EXPECT_EQ(b.copyCount(), 1);

    // a report that keeps its setup gets it back, with its job name and page
    Report r;
    r.setDocumentName(QStringLiteral("Relatório A"));
    r.settings().savePrinterSetup = true;
    r.setOrientation(QPageLayout::Landscape);
    QPrinter p;
    // Brings two sources together: the 3 copies come from the setup saved under the document's
    // name, while the job name and the landscape page come from the report itself.
    report::preparePrinter(r, p);
    EXPECT_EQ(p.docName(), QStringLiteral("Relatório A"));
    EXPECT_EQ(p.copyCount(), 3);
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
    report::PrinterSetup::clear();
}

// Shows the real preview; `answer` runs on it at every tick until it returns
// true, then the preview is closed (a watchdog closes it anyway: never hang).
static void previewAnswered(Report& r, const std::function<bool(QPrintPreviewDialog*)>& answer)
{
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (dlg && answer(dlg))
            dlg->reject();
    });
    poll.start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    watchdog.start(10000);
    report::WidgetOutput().preview(r);
    poll.stop();
}

TEST(ReportOutput, PreviewDialogOfTheRealService)
{
    // the real preview, answered by a timer as soon as it shows
    MemTable t = cheques();
    addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QStringLiteral("1"), c("1"));
    Report r;
    defineReport(r, t);
    r.settings().email.enabled = true;
    bool seen = false, hasMail = false, maximized = false;
    previewAnswered(r, [&](QPrintPreviewDialog* dlg) {
        seen = true;
        maximized = dlg->windowState() & Qt::WindowMaximized;
        for (QAction* a : dlg->findChildren<QAction*>())
            hasMail = hasMail || a->text() == QStringLiteral("Enviar por e-mail");
        return true;
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(hasMail);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(r.pageCount(), 1);   // the preview painted the report
}

TEST(ReportOutput, ThePreviewStandsOnTheTopOfPageOneAtFullSize)
{
    MemTable t = cheques();
    for (int i = 0; i < 120; ++i)   // more than one page
        addCheque(t, QStringLiteral("Ana"), QDate(2024, 1, 1), QString::number(i + 1), c("1"));
    Report r;
    defineReport(r, t);
    double zoom = 0;
    int pagina = 0, rolagem = -1, minimo = 0, paginas = 0;
    bool maximized = false;
    int vistas = 0;
    previewAnswered(r, [&](QPrintPreviewDialog* dlg) {
        auto* view = dlg->findChild<QPrintPreviewWidget*>();
        if (!view || view->pageCount() == 0)
            return false;
        // a few ticks after it is shown: nothing later takes the view away
        if (++vistas < 5)
            return false;
        zoom = view->zoomFactor();
        pagina = view->currentPage();
        paginas = view->pageCount();
        maximized = dlg->windowState() & Qt::WindowMaximized;
        if (auto* g = view->findChild<QGraphicsView*>()) {
            // the top edge of the first page is on screen
            qreal topo = 1e9;
            for (QGraphicsItem* i : g->scene()->items())
                topo = qMin(topo, i->sceneBoundingRect().top());
            const QRectF visivel = g->mapToScene(g->viewport()->rect()).boundingRect();
            rolagem = visivel.top() <= topo && topo < visivel.bottom() ? 1 : 0;
            minimo = 1;
        }
        return true;
    });
    EXPECT_GT(paginas, 1);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
    EXPECT_EQ(pagina, 1);
    EXPECT_EQ(rolagem, minimo) << "the top of page 1 is not on screen";
    EXPECT_TRUE(maximized);
}
