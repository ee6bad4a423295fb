#pragma once
// Fixed-point money: an int64 count of 1/10000, as the original's currency type.
// Sums, differences, products and quotients that leave int64 throw
// std::overflow_error; they never wrap.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <stdexcept>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : v_(int64_t(units) * Scale) {}

    // What a MONEY column holds with its four decimals exact (a REAL keeps
    // them below 10^11): amounts written to a row stay strictly inside it.
    static constexpr int64_t StoredLimit = 100000000000LL * Scale;

    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.v_ = raw; return c; }
    // Rounds half away from zero to 4 decimals (how a stored REAL is read back);
    // not a number reads as 0; a value outside int64 throws std::overflow_error.
    static Currency fromDouble(double d);
    static bool tryFromDouble(double d, Currency& out);   // false outside int64
    // Parses "1234.5", "1.234,50", "R$ 1.234,50", "(10,00)"; false when not a
    // number or when it does not fit.
    static bool tryParse(const QString& text, Currency& out);
    static Currency parse(const QString& text);   // 0 when not a number
    // Reads a value from the data layer or a widget: numbers, texts, Currency, null (0).
    static Currency fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return double(v_) / Scale; }
    QVariant toVariant() const;   // the REAL written into a MONEY column
    // Plain text with a point and 4 decimals, "-12.3400".
    QString toPlainString() const;

    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool storable() const { return v_ > -StoredLimit && v_ < StoredLimit; }
    // "O valor R$ 123.456.789.012,00 passa do limite de R$ 99.999.999.999,99."
    QString outOfLimitMessage() const;

    Currency operator-() const { return fromRaw(checked(0, v_, true)); }
    Currency operator+(Currency o) const { return fromRaw(checked(v_, o.v_, false)); }
    Currency operator-(Currency o) const { return fromRaw(checked(v_, o.v_, true)); }
    Currency& operator+=(Currency o) { v_ = checked(v_, o.v_, false); return *this; }
    Currency& operator-=(Currency o) { v_ = checked(v_, o.v_, true); return *this; }
    // Products and quotients round to 4 decimals, half to even (the FPU's default).
    Currency operator*(Currency o) const;
    Currency operator*(int64_t n) const;
    Currency operator/(Currency o) const;     // throws std::domain_error on zero
    Currency operator/(int64_t n) const;      // throws std::domain_error on zero

    constexpr auto operator<=>(const Currency&) const = default;

private:
    static int64_t checked(int64_t a, int64_t b, bool subtract)
    {
        int64_t r = 0;
        if (subtract ? __builtin_sub_overflow(a, b, &r) : __builtin_add_overflow(a, b, &r))
            throw std::overflow_error("Valor fora do intervalo");
        return r;
    }
    int64_t v_ = 0;
};

Q_DECLARE_METATYPE(Currency)
