/*
 * Extracts four XML parts of an .xlsx with unzip and streams through each in turn. Styles and
 * shared strings come before the sheet because its cells refer to both by index, and those indexes
 * are resolved as each cell is met. The constructor does all the reading; the accessors answer
 * from the filled maps, and ok() tells whether the sheet was read without an XML error.
 */
#include "XlsxSheet.h"

#include <QProcess>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

namespace {

// A missing member, a time-out and a non-zero exit code all give an empty array, which the
// constructor takes as an absent part.
QByteArray unzip(const QString& path, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

QString builtinFormat(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 14: return QStringLiteral("mm-dd-yy");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("builtin %1").arg(id);
    }
}

} // namespace

XlsxSheet::XlsxSheet(const QString& path)
{
    const QByteArray sheet = unzip(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray styles = unzip(path, QStringLiteral("xl/styles.xml"));
    const QByteArray shared = unzip(path, QStringLiteral("xl/sharedStrings.xml"));
    const QByteArray workbook = unzip(path, QStringLiteral("xl/workbook.xml"));
    // Returning here leaves ok_ false and the maps empty. The other two parts are optional:
    // without them the string list or the sheet name stays empty.
    if (sheet.isEmpty() || styles.isEmpty())
        return;

    // styles: number formats, fonts, cell formats
    QMap<int, QString> numFmts;
    QVector<bool> fontBold;
    struct Xf { int numFmt; int font; };
    QVector<Xf> xfs;
    {
        QXmlStreamReader x(styles);
        // Font and xf elements also occur elsewhere in a styles part (dxfs, cellStyleXfs);
        // counting those would shift the positions that fontId and s refer to.
        bool inFonts = false, inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == QLatin1String("numFmt"))
                    numFmts[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
                else if (n == QLatin1String("fonts")) inFonts = true;
                else if (n == QLatin1String("cellXfs")) inCellXfs = true;
                else if (inFonts && n == QLatin1String("font")) fontBold.push_back(false);
                else if (inFonts && n == QLatin1String("b") && !fontBold.isEmpty()) fontBold.back() = true;
                else if (inCellXfs && n == QLatin1String("xf"))
                    xfs.push_back({x.attributes().value("numFmtId").toInt(), x.attributes().value("fontId").toInt()});
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("fonts")) inFonts = false;
                if (x.name() == QLatin1String("cellXfs")) inCellXfs = false;
            }
        }
    }
    QStringList strings;
    if (!shared.isEmpty()) {
        QXmlStreamReader x(shared);
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            // Rich text splits one entry into several t elements; runs "ab" and "cd" join as
            // "abcd" and take a single index.
            if (x.isStartElement() && x.name() == QLatin1String("si")) { inSi = true; cur.clear(); }
            else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) cur += x.readElementText();
            else if (x.isEndElement() && x.name() == QLatin1String("si")) { strings << cur; inSi = false; }
        }
    }
    if (!workbook.isEmpty()) {
        QXmlStreamReader x(workbook);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                sheetName_ = x.attributes().value("name").toString();
                break;
            }
        }
    }
    QXmlStreamReader x(sheet);
    XlsxCell cur;
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto n = x.name();
            if (n == QLatin1String("col")) {
                // One col element covers a range: min 2 and max 4 give columns 2, 3 and 4 the same
                // width.
                int mn = x.attributes().value("min").toInt(), mx = x.attributes().value("max").toInt();
                for (int c = mn; c <= mx; ++c)
                    widths_[c] = x.attributes().value("width").toDouble();
            } else if (n == QLatin1String("row")) {
                // The highest row number, not how many rows are present: rows 1 and 5 alone give
                // 5.
                rows_ = qMax(rows_, x.attributes().value("r").toInt());
            } else if (n == QLatin1String("c")) {
                cur = XlsxCell();
                ref = x.attributes().value("r").toString();
                cur.type = x.attributes().hasAttribute("t") ? x.attributes().value("t").toString() : QStringLiteral("n");
                // A cell without s reads as 0 and so takes the first cell format.
                int s = x.attributes().value("s").toInt();
                if (s >= 0 && s < xfs.size()) {
                    int id = xfs[s].numFmt;
                    cur.numFmt = numFmts.contains(id) ? numFmts[id] : builtinFormat(id);
                    cur.bold = xfs[s].font >= 0 && xfs[s].font < fontBold.size() && fontBold[xfs[s].font];
                } else {
                    cur.numFmt = QStringLiteral("General");
                }
            } else if (n == QLatin1String("v")) {
                QString v = x.readElementText();
                // For type "s" the text is a 0-based index: "3" picks the fourth shared string,
                // and one out of range gives an empty value.
                cur.value = cur.type == QLatin1String("s") ? strings.value(v.toInt()) : v;
            } else if (n == QLatin1String("t")) {
                cur.value += x.readElementText();
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Stored at the end tag, once the value is complete; a cell with formatting alone is
            // kept too, so has() is true for it.
            cells_[ref] = cur;
        }
    }
    ok_ = !x.hasError();
}
