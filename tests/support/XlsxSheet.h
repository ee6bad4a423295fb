#pragma once
// Reads back the first sheet of an .xlsx file for tests (unzip -p): cell
// values, their types, number formats and bold fonts, and column widths.

#include <QMap>
#include <QString>

struct XlsxCell {
    QString type;      // "s" shared string, "inlineStr", "n" number, "b", "str", ...
    QString value;     // the text, or the number as written
    QString numFmt;    // the format code ("General", "#,##0.00", "dd/mm/yyyy", "@")
    bool bold = false;
    bool isString() const { return type == QLatin1String("s") || type == QLatin1String("inlineStr"); }
};

class XlsxSheet {
public:
    explicit XlsxSheet(const QString& path);
    bool ok() const { return ok_; }
    bool has(const QString& ref) const { return cells_.contains(ref); }
    XlsxCell cell(const QString& ref) const { return cells_.value(ref); }   // "B2"
    int rowCount() const { return rows_; }
    double columnWidth(int col) const { return widths_.value(col); }     // 1-based; 0 when not set
    QString sheetName() const { return sheetName_; }
    // the letters of a 0-based column: 0 "A", 25 "Z", 26 "AA"
    static QString coluna(int c)
    {
        QString r;
        for (++c; c > 0; c = (c - 1) / 26)
            r.prepend(QChar('A' + (c - 1) % 26));
        return r;
    }

private:
    bool ok_ = false;
    int rows_ = 0;
    QMap<QString, XlsxCell> cells_;
    QMap<int, double> widths_;
    QString sheetName_;
};
