/*
 * Reads one stored value as the type the caller asks for, going by the type the QVariant really
 * holds and, for texts, by the declared column type. Currency is tested before the built-in types,
 * as it is a type of the program's own. The integer, amount and date readers convert the value
 * itself and do not go through asString().
 */
#include "base/db/Field.h"

#include "base/DateCodec.h"

#include <QLocale>
#include <cmath>

bool Field::isDate() const
{
    // Looks for a part of the name, so DATETIME and TIMESTAMP count too. The search needs
    // declType_ in upper case.
    return declType_.contains(QLatin1String("DATE")) || declType_.contains(QLatin1String("TIME"));
}

bool Field::isMoney() const
{
    return declType_.contains(QLatin1String("MONEY"));
}

QString Field::asString() const
{
    if (isNull())
        return QString();
    if (value_.metaType() == QMetaType::fromType<Currency>()) {
        // as the original's FloatToStr: a comma and no trailing zeros
        QString s = value_.value<Currency>().toPlainString();
        // A plain "12.5000" ends as "12,5" and "3.0000" as "3".
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    switch (value_.metaType().id()) {
    case QMetaType::Double: {
        // In pt-BR 1234.5 can come as "1.234,5"; without the group separator it is "1234,5".
        static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QString s = br.toString(value_.toDouble(), 'g', 15);
        s.remove(br.groupSeparator());
        return s;
    }
    case QMetaType::QString:
        if (isDate()) {
            QDateTime dt = DateCodec::fromDb(value_.toString());
            if (dt.isValid()) {
                // 1899-12-30 is day zero of OLE dates, so a value on it is a time without a date.
                if (dt.date() == QDate(1899, 12, 30))
                    return dt.toString(QStringLiteral("hh:mm:ss"));
                if (dt.time() == QTime(0, 0))
                    return DateCodec::toBr(dt.date());
                return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            }
        }
        return value_.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value_.toByteArray());
    default:
        return value_.toString();
    }
}

qint64 Field::asLargeInt() const
{
    if (isNull())
        return 0;
    // Integer division drops the decimals toward zero: the amount -1.50 gives -1.
    if (value_.metaType() == QMetaType::fromType<Currency>())
        return value_.value<Currency>().raw() / Currency::Scale;
    switch (value_.metaType().id()) {
    case QMetaType::Double:
        return qint64(std::trunc(value_.toDouble()));
    case QMetaType::QString: {
        bool ok = false;
        qint64 n = value_.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        // Texts with decimals come here: "12.7" gives 12, and a text that is no number gives 0.
        double d = value_.toString().trimmed().toDouble(&ok);
        return ok ? qint64(std::trunc(d)) : 0;
    }
    default:
        return value_.toLongLong();
    }
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

double Field::asFloat() const
{
    if (isNull())
        return 0.0;
    if (value_.metaType() == QMetaType::fromType<Currency>())
        return value_.value<Currency>().toDouble();
    // A text is read as an amount, so the result has no more decimals than Currency keeps.
    if (value_.metaType().id() == QMetaType::QString)
        return Currency::parse(value_.toString()).toDouble();
    return value_.toDouble();
}

Currency Field::asCurrency() const
{
    return Currency::fromVariant(value_);
}

QDateTime Field::asDateTime() const
{
    return DateCodec::fromVariant(value_);
}

QDate Field::asDate() const
{
    return DateCodec::dateFromVariant(value_);
}

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    if (value_.metaType() == QMetaType::fromType<Currency>())
        return !value_.value<Currency>().isZero();
    if (value_.metaType().id() == QMetaType::QString) {
        QString s = value_.toString().trimmed();
        // Other texts are false, because toLongLong gives 0 for what it cannot read.
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toLongLong() != 0);
    }
    // A fraction such as 0.4 becomes the integer 0, so the double is tested as well.
    return value_.toLongLong() != 0 || value_.toDouble() != 0.0;
}

QByteArray Field::asBytes() const
{
    if (isNull())
        return QByteArray();
    return value_.toByteArray();
}
