#pragma once
// pt-BR texts of numbers, amounts and dates, whatever the machine's locale.
//
// Number masks follow the original's FormatFloat: "0" and "#" digit places,
// "." the decimal point, any "," turns on thousands grouping, 'text' or "text"
// literals, up to three sections "positive;negative;zero"; every other
// character ("R$", "$", "%", "(", "-") is written as it is. A negative value
// in the first section gets a "-" in front of everything. Rounding is half
// away from zero on the decimal value (a Currency is rounded exactly).
//
// Date masks follow FormatDateTime: d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c,
// am/pm, a/p, "/" and ":", quoted literals; month and day names are Portuguese.

#include "base/Currency.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariant>

enum class ColType;

namespace Formats {

const QLocale& br();

// Blanks and control characters off both ends (the original's Trim).
QStringView trimmed(QStringView text);
QString trimmed(const QString& text);

// "R$ 1.234,50" (negative "-R$ 1.234,50")
QString money(Currency v);
// "1.234,50"
QString number2(Currency v);

// The original's FormatFloat masks (",0.00;(,0.00)", "'R$ ',0.00", "000000", ...).
QString formatFloat(const QString& mask, double v);
QString formatCurrency(const QString& mask, Currency v);
QString formatInteger(const QString& mask, qint64 v);
// A number in a report: a mask with "$" shows the amount in the currency form
// of the locale ("R$ 1.234,50", "-R$ 1.234,50"); any other mask as formatCurrency.
QString reportFormat(const QString& mask, Currency v);

// The original's FormatDateTime masks ("dd/mm/yyyy", "mmmm - yyyy", ...);
// an empty text for an invalid date.
QString formatDateTime(const QString& mask, const QDateTime& dt);
QString formatDateTime(const QString& mask, const QDate& d);

// Portuguese names: month 1..12, weekday 1 (Monday) .. 7 (Sunday) as QDate::dayOfWeek.
QString monthName(int month, bool abbreviated = false);
QString dayName(int dayOfWeek, bool abbreviated = false);

// A grid cell: the column's mask, or the default of its type.
QString display(const QVariant& v, ColType type, const QString& mask = QString());

} // namespace Formats
