#pragma once
// Fixed-point money: an int64 count of 1/10000, as the original's currency type.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : v_(int64_t(units) * Scale) {}

    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.v_ = raw; return c; }
    // Rounds half away from zero to 4 decimals (how a stored REAL is read back).
    static Currency fromDouble(double d);
    // Parses "1234.5", "1.234,50", "R$ 1.234,50", "(10,00)"; false when not a number.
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

    constexpr Currency operator-() const { return fromRaw(-v_); }
    constexpr Currency operator+(Currency o) const { return fromRaw(v_ + o.v_); }
    constexpr Currency operator-(Currency o) const { return fromRaw(v_ - o.v_); }
    Currency& operator+=(Currency o) { v_ += o.v_; return *this; }
    Currency& operator-=(Currency o) { v_ -= o.v_; return *this; }
    // Products and quotients round to 4 decimals, half to even (the FPU's default).
    Currency operator*(Currency o) const;
    Currency operator*(int64_t n) const { return fromRaw(v_ * n); }
    Currency operator/(Currency o) const;     // throws std::domain_error on zero
    Currency operator/(int64_t n) const;      // throws std::domain_error on zero

    constexpr auto operator<=>(const Currency&) const = default;

private:
    int64_t v_ = 0;
};

Q_DECLARE_METATYPE(Currency)
