#pragma once
// Writes the rows of a data set into an .xlsx file (libxlsxwriter): a bold
// header row with the display labels, then every row, field by field:
// - a null value: an empty cell;
// - a column labelled exactly "Valor" whose value reads as an amount (a
//   number, or a text such as "12,50"): the number with the amount format;
// - dates and date-times: dates with "dd/mm/yyyy";
// - amounts and floating-point numbers: numbers with "#,##0.00";
// - integers: numbers without a format;
// - texts: always string cells (leading zeros, long digit strings and a text
//   starting with "=" stay as they are); a fixed-width column gets the text
//   format "@";
// - Booleans: the texts "True" and "False"; images: an empty cell.
// Columns are as wide as their longest text.

#include "base/db/DataRows.h"

#include <QString>
#include <stdexcept>

namespace XlsxExport {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& reason() const { return reason_; }   // in Portuguese, for the user

private:
    QString reason_;
};

// Writes the file (replacing it); throws Error with the reason. A failed
// export leaves no file behind.
void write(const DataRows& rows, const QString& path);

// The original's StrToCurr with pt-BR settings: blanks around, a sign, digits
// with "," as the decimal separator, no thousands separators.
bool parseAmount(const QString& text, Currency& out);

} // namespace XlsxExport
