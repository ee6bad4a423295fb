/*
 * Converts money between text, doubles, variants and the int64 count of ten-thousandths, and does
 * the arithmetic that needs rounding. Quotients and products of two amounts are widened to 128
 * bits and pass through divRoundEven, which rounds first and then checks the range. tryFromDouble
 * and tryParse answer false on failure; fromDouble turns that into an exception and parse into
 * zero, and fromVariant chooses among these by the type it is given.
 */
#include "base/Currency.h"

#include "base/Formats.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// a / b rounded to the nearest integer, half to even
int64_t divRoundEven(__int128 a, __int128 b)
{
    if (b == 0)
        throw std::domain_error("Divisão por zero");
    // With b positive, the remainder test below needs to handle the sign of a alone.
    if (b < 0) { a = -a; b = -b; }
    __int128 q = a / b;
    __int128 r = a % b;
    // C++ division cuts toward zero; this turns it into a floor with r from 0 to b - 1. For -7 /
    // 2, q = -3 and r = -1 become q = -4 and r = 1.
    if (r < 0) { r += b; q -= 1; }
    __int128 twice = r * 2;
    // On an exact half only an odd q moves up: 5 / 2 stays at 2, 7 / 2 goes from 3 to 4, and -7 /
    // 2 stays at -4.
    if (twice > b || (twice == b && (q & 1)))
        q += 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        throw std::overflow_error("Valor fora do intervalo");
    return int64_t(q);
}

// 2^63, the first double outside int64
constexpr double Int64Bound = 9223372036854775808.0;

} // namespace

bool Currency::tryFromDouble(double d, Currency& out)
{
    // Infinities read as 0 too, not just NaN.
    if (!std::isfinite(d)) {
        out = Currency();
        return true;
    }
    const double scaled = std::round(d * Scale);
    // The largest int64 has no exact double and would round up to 2^63, so the test is strict
    // against that bound; converting a double outside int64 is undefined.
    if (!(scaled > -Int64Bound && scaled < Int64Bound))
        return false;
    out = fromRaw(int64_t(scaled));
    return true;
}

Currency Currency::fromDouble(double d)
{
    Currency c;
    if (!tryFromDouble(d, c))
        throw std::overflow_error("Valor fora do intervalo");
    return c;
}

Currency Currency::operator*(int64_t n) const
{
    // n is a plain count, so no rescaling or rounding is needed: 12.50 times 3 is 125000 * 3 =
    // 375000, or 37.50.
    int64_t r = 0;
    if (__builtin_mul_overflow(v_, n, &r))
        throw std::overflow_error("Valor fora do intervalo");
    return fromRaw(r);
}

QString Currency::outOfLimitMessage() const
{
    // 100 raw units are one cent, so the message shows the largest amount in whole cents below the
    // limit.
    return QStringLiteral("O valor %1 passa do limite de %2.")
        .arg(Formats::money(*this), Formats::money(fromRaw(StoredLimit - 100)));
}

bool Currency::tryParse(const QString& input, Currency& out)
{
    QString t = input.trimmed();
    bool neg = false;
    // Parentheses, a leading minus and a trailing minus each flip the sign, so "(-10)" reads as
    // 10.
    if (t.startsWith('(') && t.endsWith(')')) {
        neg = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // Removed before the sign is looked for, so "R$ -5" and "-R$ 5" both work.
    t.remove(QStringLiteral("R$"));
    t.remove('$');
    t = t.trimmed();
    if (t.startsWith('-')) { neg = !neg; t = t.mid(1).trimmed(); }
    else if (t.startsWith('+')) t = t.mid(1).trimmed();
    if (t.endsWith('-')) { neg = !neg; t.chop(1); t = t.trimmed(); }
    if (t.isEmpty())
        return false;
    // the decimal separator is the last ',' or '.', unless a '.' groups thousands only
    int comma = t.lastIndexOf(',');
    int point = t.lastIndexOf('.');
    QString intPart, fracPart;
    // A comma makes every point a thousands mark: "1.234,50" is 1234.50. Without a comma a single
    // point is decimal, so "1.234" is 1.234, while "1.234.567" is 1234567.
    if (comma >= 0) {
        intPart = t.left(comma);
        fracPart = t.mid(comma + 1);
        intPart.remove('.');
    } else if (point >= 0 && t.count('.') == 1) {
        intPart = t.left(point);
        fracPart = t.mid(point + 1);
    } else {
        intPart = t;
        intPart.remove('.');
    }
    if (intPart.isEmpty() && fracPart.isEmpty())
        return false;
    __int128 v = 0;
    for (QChar c : intPart) {
        if (!c.isDigit()) return false;
        v = v * 10 + c.digitValue();
        // Stops long inputs before the 128-bit value can overflow; the exact int64 limit is tested
        // at the end.
        if (v > (__int128(1) << 62)) return false;
    }
    int64_t frac = 0;
    int digits = 0;
    bool roundUp = false;
    for (QChar c : fracPart) {
        if (!c.isDigit()) return false;
        // Four decimals are kept and the fifth decides the rounding; later ones must still be
        // digits but do not count. "1,23456" gives 2345 rounded up to 2346.
        if (digits < 4) { frac = frac * 10 + c.digitValue(); ++digits; }
        else if (digits == 4) { roundUp = c.digitValue() >= 5; ++digits; }
    }
    while (digits < 4) { frac *= 10; ++digits; }
    // The rounding may carry into the units: "0,99995" gives 9999 + 1 = 10000, which is 1.0000.
    // The sign comes afterwards, so halves go away from zero.
    const __int128 raw = v * Scale + frac + (roundUp ? 1 : 0);
    if (raw > std::numeric_limits<int64_t>::max())
        return false;
    out = fromRaw(neg ? -int64_t(raw) : int64_t(raw));
    return true;
}

Currency Currency::parse(const QString& text)
{
    Currency c;
    if (!tryParse(text, c))
        return Currency();
    return c;
}

Currency Currency::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // The whole number enters as raw units and is then scaled by the checked product, which
        // throws if it leaves int64; 5 becomes 50000.
        return fromRaw(v.toLongLong()) * Scale;
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return parse(v.toString());
    case QMetaType::Bool:
        return Currency(v.toBool() ? 1 : 0);
    default:
        return fromDouble(v.toDouble());
    }
}

QVariant Currency::toVariant() const
{
    return QVariant(double(v_) / Scale);
}

QString Currency::toPlainString() const
{
    // Negated as unsigned, because the lowest int64 has no positive counterpart.
    const uint64_t a = v_ < 0 ? 0 - uint64_t(v_) : uint64_t(v_);
    // The sign is written apart, since the integer part of -0.5 is 0 and would lose it.
    return QStringLiteral("%1%2.%3")
        .arg(v_ < 0 ? "-" : "")
        .arg(a / Scale)
        .arg(a % uint64_t(Scale), 4, 10, QChar('0'));
}

Currency Currency::operator*(Currency o) const
{
    // Both factors carry the scale, so one is divided out: 2.50 * 1.10 is 25000 * 11000 / 10000 =
    // 27500, or 2.75.
    return fromRaw(divRoundEven(__int128(v_) * o.v_, Scale));
}

Currency Currency::operator/(Currency o) const
{
    // Scaled up before dividing to keep four decimals: 10 / 3 gives 33333, or 3.3333.
    return fromRaw(divRoundEven(__int128(v_) * Scale, o.v_));
}

Currency Currency::operator/(int64_t n) const
{
    return fromRaw(divRoundEven(__int128(v_), n));
}
