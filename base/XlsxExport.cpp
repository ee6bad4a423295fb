/*
 * Writes a DataRows list as a one-sheet workbook, a bold header row and then the data. Writer.run
 * checks the sheet's limits, opens the workbook, sends each cell to a writer chosen by column
 * type, and sets the column widths last, from the widest text noted on the way. Library errors
 * pass through check or reasonOf and leave as Error with a Portuguese message. A workbook still
 * open when run throws is closed and its file removed by the destructor. parseAmount also lets
 * amounts kept as text become numeric cells.
 */
#include "base/XlsxExport.h"

#include "base/DateCodec.h"
#include "base/Formats.h"

#include <QFile>
#include <QStringList>
#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace XlsxExport {

namespace {

// Limits of an .xlsx sheet. The header takes one row, so a list may have at most 1048575.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr int MaxText = 32767;

QString reasonOf(lxw_error e, const QString& path)
{
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("memória insuficiente");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("não foi possível criar o arquivo %1").arg(path);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("não foi possível usar um arquivo temporário");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("não foi possível gravar o arquivo %1").arg(path);
    default:
        return QStringLiteral("erro %1 da biblioteca de planilhas (%2)")
            .arg(int(e))
            .arg(QString::fromUtf8(lxw_strerror(e)));
    }
}

// The widest line of a text, in characters.
int textWidth(const QString& s)
{
    int widest = 0, cur = 0;
    for (QChar c : s) {
        if (c == '\n') {
            widest = std::max(widest, cur);
            cur = 0;
        } else {
            ++cur;
        }
    }
    // The last line has no "\n" after it, so it is counted here: "ab\nabcd" gives 4.
    return std::max(widest, cur);
}

class Writer {
public:
    Writer(const DataRows& rows, const QString& path) : rows_(rows), path_(path) {}

    ~Writer()
    {
        // wb_ is set here only when run did not reach its own close. Closing frees the workbook
        // but also writes a file, so the removal has to come second.
        if (wb_) {
            workbook_close(wb_);
            QFile::remove(path_);
        }
    }

    void run()
    {
        const int cols = rows_.columnCount();
        const int n = rows_.rowCount();
        if (cols > MaxColumns)
            throw Error(QStringLiteral("a lista tem mais colunas (%1) do que a planilha aceita (%2)").arg(cols).arg(MaxColumns));
        if (n + 1 > MaxRows)
            throw Error(QStringLiteral("a lista tem mais linhas (%1) do que a planilha aceita (%2)").arg(n).arg(MaxRows - 1));

        lxw_workbook_options options = {};
        // In this mode the library keeps only the current row in memory, so cells must be written
        // row by row from the top; a loop by columns would lose data.
        options.constant_memory = LXW_TRUE;
        QByteArray file = QFile::encodeName(path_);
        wb_ = workbook_new_opt(file.constData(), &options);
        if (!wb_)
            throw Error(QStringLiteral("não foi possível criar o arquivo %1").arg(path_));
        ws_ = workbook_add_worksheet(wb_, "Planilha1");
        if (!ws_)
            throw Error(reasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED, path_));

        bold_ = workbook_add_format(wb_);
        format_set_bold(bold_);
        amount_ = workbook_add_format(wb_);
        format_set_num_format(amount_, "#,##0.00");
        date_ = workbook_add_format(wb_);
        format_set_num_format(date_, "dd/mm/yyyy");
        text_ = workbook_add_format(wb_);
        format_set_num_format(text_, "@");

        widths_.assign(size_t(cols), 0);
        std::vector<bool> isValor(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            QString label = rows_.label(c);
            // The exact label, case included, turns on the amount handling of writeCell for the
            // whole column.
            isValor[size_t(c)] = label == QLatin1String("Valor");
            writeString(0, c, label, bold_);
            // Comes after writeString, whose widen has just noted the bare width: "Valor" goes
            // from 5 to 6.
            widths_[size_t(c)] = textWidth(label) + 1;
        }

        for (int r = 0; r < n; ++r)
            for (int c = 0; c < cols; ++c)
                writeCell(r + 1, c, rows_.value(r, c), isValor[size_t(c)]);

        for (int c = 0; c < cols; ++c) {
            // A widest text of 6 gives 6 * 1.1 + 1 = 7.6. An empty column counts as 1, and 255 is
            // the widest a sheet allows.
            double w = std::min(255.0, std::max(1, widths_[size_t(c)]) * 1.1 + 1.0);
            check(worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c), w, nullptr), 0, c);
        }

        lxw_workbook* wb = wb_;
        // workbook_close frees the workbook even when it fails, so the pointer is cleared first;
        // otherwise the destructor would close it again.
        wb_ = nullptr;
        lxw_error e = workbook_close(wb);
        if (e != LXW_NO_ERROR) {
            QFile::remove(path_);
            throw Error(reasonOf(e, path_));
        }
    }

private:
    // row is the sheet's row counted from 0; with the header at 0, the number in the message is
    // the data row counted from 1.
    void check(lxw_error e, int row, int col)
    {
        if (e == LXW_NO_ERROR)
            return;
        if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            throw Error(QStringLiteral("o texto da linha %1, coluna \"%2\", passa de %3 caracteres")
                            .arg(row)
                            .arg(rows_.label(col))
                            .arg(MaxText));
        throw Error(reasonOf(e, path_));
    }

    void widen(int col, int chars)
    {
        int& w = widths_[size_t(col)];
        w = std::max(w, chars);
    }

    void writeString(int row, int col, const QString& s, lxw_format* fmt)
    {
        if (s.size() > MaxText)
            check(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, row, col);
        QByteArray u = s.toUtf8();
        check(worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col), u.constData(), fmt), row, col);
        widen(col, textWidth(s));
    }

    void writeNumber(int row, int col, double v, lxw_format* fmt, int chars)
    {
        check(worksheet_write_number(ws_, lxw_row_t(row), lxw_col_t(col), v, fmt), row, col);
        widen(col, chars);
    }

    // The cell holds a plain number, while the width is taken from its pt-BR text: 1234,5 counts
    // as "1.234,50", 8 characters.
    void writeAmount(int row, int col, Currency v)
    {
        writeNumber(row, col, v.toDouble(), amount_, int(Formats::number2(v).size()));
    }

    void writeCell(int row, int col, const QVariant& v, bool valor)
    {
        // A null leaves the cell empty, not 0 or an empty text.
        if (!v.isValid() || v.isNull())
            return;
        const ColType type = rows_.type(col);
        if (valor) {
            Currency c;
            if (type == ColType::Money || type == ColType::Float || type == ColType::Integer) {
                writeAmount(row, col, Currency::fromVariant(v));
                return;
            }
            // Text that is no amount falls through to the switch and is written as text, so
            // nothing is lost.
            if (type == ColType::String && parseAmount(v.toString(), c)) {
                writeAmount(row, col, c);
                return;
            }
        }
        switch (type) {
        case ColType::Date:
        case ColType::DateTime: {
            QDateTime dt = DateCodec::fromVariant(v);
            if (!dt.isValid()) {
                writeString(row, col, v.toString(), nullptr);
                return;
            }
            // Milliseconds go in as a fraction of the second: 30 s and 250 ms give 30.25. The time
            // stays in the cell's value though the format shows only the day.
            lxw_datetime x = {dt.date().year(), dt.date().month(), dt.date().day(),
                              dt.time().hour(), dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
            check(worksheet_write_datetime(ws_, lxw_row_t(row), lxw_col_t(col), &x, date_), row, col);
            widen(col, 10);
            return;
        }
        case ColType::Money:
            writeAmount(row, col, Currency::fromVariant(v));
            return;
        case ColType::Float: {
            double d = v.toDouble();
            writeNumber(row, col, d, amount_, int(Formats::formatFloat(QStringLiteral("#,0.00"), d).size()));
            return;
        }
        case ColType::Integer: {
            qint64 i = v.toLongLong();
            writeNumber(row, col, double(i), nullptr, int(QString::number(i).size()));
            return;
        }
        case ColType::Boolean:
            writeString(row, col, v.toBool() ? QStringLiteral("True") : QStringLiteral("False"), nullptr);
            return;
        case ColType::Blob:
            return;
        case ColType::String:
            writeString(row, col, v.toString(), rows_.fixedWidthText(col) ? text_ : nullptr);
            return;
        }
    }

    const DataRows& rows_;
    QString path_;
    // The sheet and the formats below belong to the workbook and are freed with it, so none may be
    // used after the close.
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* amount_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* text_ = nullptr;
    std::vector<int> widths_;
};

} // namespace

// Takes an optional sign, digits and a decimal comma; ",5" and "5," pass. A thousands point, a
// second comma or a sign alone gives false, and out is then left untouched.
bool parseAmount(const QString& text, Currency& out)
{
    QString t = text.trimmed();
    bool neg = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        neg = t.startsWith('-');
        t = t.mid(1);
    }
    int comma = int(t.indexOf(','));
    QString intPart = comma < 0 ? t : t.left(comma);
    QString frac = comma < 0 ? QString() : t.mid(comma + 1);
    if (intPart.isEmpty() && frac.isEmpty())
        return false;
    for (QChar c : intPart + frac)
        if (c < '0' || c > '9')
            return false;
    // 14 digits times a scale of 10000 stay below the int64 limit of about 9.2e18; 15 digits could
    // pass it.
    if (intPart.size() > 14)
        return false;
    int64_t raw = intPart.isEmpty() ? 0 : intPart.toLongLong() * Currency::Scale;
    int64_t f = 0;
    // Four decimals, missing ones as 0: "5" gives 5000. For "34567" the loop gives 3456 and the
    // fifth digit, 7, rounds it up to 3457.
    for (int i = 0; i < 4; ++i)
        f = f * 10 + (i < frac.size() ? frac[i].digitValue() : 0);
    if (frac.size() > 4 && frac[4].digitValue() >= 5)
        ++f;
    // Adding carries a rounded fraction into the whole part: "0,99995" has f at 10000, one full
    // unit. The sign comes last, so halves round away from zero.
    raw += f;
    out = Currency::fromRaw(neg ? -raw : raw);
    return true;
}

void write(const DataRows& rows, const QString& path)
{
    Writer w(rows, path);
    w.run();
}

} // namespace XlsxExport
