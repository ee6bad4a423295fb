#pragma once
// pt-BR texts of numbers, amounts and dates, whatever the machine's locale.

#include "base/Currency.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

enum class ColType;

namespace Formats {

const QLocale& br();

// "R$ 1.234,50" (negative "-R$ 1.234,50")
QString money(Currency v);
// "1.234,50"
QString number2(Currency v);
// The original's FormatFloat masks (",0.00;(,0.00)", "'R$ ',0.00", "000000", ...).
QString formatFloat(const QString& mask, double v);
QString formatCurrency(const QString& mask, Currency v);
// The original's FormatDateTime masks ("dd/mm/yyyy", "mmmm - yyyy", ...).
QString formatDateTime(const QString& mask, const QDateTime& dt);
// A grid cell: the column's mask, or the default of its type.
QString display(const QVariant& v, ColType type, const QString& mask = QString());

} // namespace Formats
