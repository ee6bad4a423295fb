/*
 * Pins down Currency, an amount held as an int64 count of ten-thousandths, so 1 is raw 10000. The
 * tests compare raw values, which keeps floating point out of the checks. They go from parsing and
 * rounding, through the text a Field gives, to the two limits that matter: the edge of int64,
 * where operations throw instead of wrapping, and the lower StoredLimit, below which an amount
 * survives a trip through double.
 */
#include "base/Currency.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <stdexcept>

// With a comma present, dots group thousands; a lone dot is decimal in "1234.5", yet the repeated
// dots of "1.000.000" group. Digits past the fourth decimal are rounded: "0,00005" is half a unit
// and becomes 1, "12,34564" becomes 123456.
TEST(Currency, ParseTable)
{
    struct Case { const char* text; bool ok; int64_t raw; };
    const Case cases[] = {
        {"1234.5", true, 12345000},     {"1.234,50", true, 12345000}, {"R$ 1.234,50", true, 12345000},
        {"(10,00)", true, -100000},     {"-0,01", true, -100},        {"0,00005", true, 1},
        {"12,34564", true, 123456},     {"", false, 0},               {"abc", false, 0},
        {"1.000.000", true, 10000000000}, {"10.5", true, 105000},
    };
    for (const auto& c : cases) {
        Currency v;
        EXPECT_EQ(Currency::tryParse(QString::fromUtf8(c.text), v), c.ok) << c.text;
        // After a refused text just the result is checked, not what v holds.
        if (c.ok) {
            EXPECT_EQ(v.raw(), c.raw) << c.text;
        }
    }
}

TEST(Currency, ArithmeticIsExact)
{
    // 0.1 + 0.2 in double is not 0.3; in Currency it is
    Currency a = Currency::fromDouble(0.1), b = Currency::fromDouble(0.2);
    EXPECT_EQ(a + b, Currency::fromDouble(0.3));
    Currency sum;
    for (int i = 0; i < 1000; ++i)
        sum += Currency::fromRaw(100);   // 0.01
    // A thousand cents make exactly 10, where a sum in double would drift.
    EXPECT_EQ(sum, Currency(10));
    // products and quotients round half to even at the 4th decimal
    EXPECT_EQ((Currency::fromRaw(15) * Currency::fromRaw(5000)).raw(), 8);    // 0.00075 -> 0.0008
    EXPECT_EQ((Currency::fromRaw(5) * Currency::fromRaw(5000)).raw(), 2);     // 0.00025 -> 0.0002
    // 10 / 3 is 3.33333..., cut to four decimals as raw 33333.
    EXPECT_EQ((Currency(10) / Currency(3)).raw(), 33333);
    EXPECT_EQ((Currency(-10) / int64_t(4)).raw(), -25000);
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
    EXPECT_EQ(Currency::fromDouble(1234.56785).raw(), 12345679);
    EXPECT_EQ(Currency::fromRaw(-123400).toPlainString(), QStringLiteral("-12.3400"));
}

#include "base/db/Field.h"

// A Field writes a decimal comma, no thousands dots and no trailing zeros: raw 12345000 reads
// "1234,5". A double is written the same way.
TEST(Currency, FieldTextOfAnAmount)
{
    EXPECT_EQ(Field("v", QVariant::fromValue(Currency::fromRaw(12345000))).asString(), QStringLiteral("1234,5"));
    EXPECT_EQ(Field("v", QVariant::fromValue(Currency(-3))).asString(), QStringLiteral("-3"));
    EXPECT_EQ(Field("v", QVariant(2.25)).asString(), QStringLiteral("2,25"));
}

TEST(Currency, NothingWrapsAtTheEdgesOfInt64)
{
    constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    // what fits int64 parses; one unit more does not
    struct Case { const char* text; bool ok; int64_t raw; };
    // The largest raw value is 9223372036854775807, so the text limit is 922337203685477,5807.
    // Both signs are tried there, then one unit above it.
    const Case cases[] = {
        {"922337203685477,5807", true, Max},
        {"-922337203685477,5807", true, -Max},
        {"922337203685477,5808", false, 0},
        {"922337203685477,58", true, 9223372036854775800},
        {"9999999999999999", false, 0},
        {"1000000000000", true, 10000000000000000},   // 10^12 still parses
    };
    for (const auto& c : cases) {
        Currency v;
        EXPECT_EQ(Currency::tryParse(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v.raw(), c.raw) << c.text;
        }
    }
    // ... but its REAL is out of range: refused, never read as INT64_MIN
    Currency c;
    // The nearest double is 922337203685477.625, which is already above the largest amount once
    // scaled by 10000.
    EXPECT_FALSE(Currency::tryFromDouble(922337203685477.58, c));
    EXPECT_FALSE(Currency::tryFromDouble(-1e300, c));
    EXPECT_THROW(Currency::fromDouble(1e19), std::overflow_error);
    EXPECT_TRUE(Currency::tryFromDouble(99999999999.9999, c));
    EXPECT_EQ(c.raw(), 999999999999999);
    // Not-a-number becomes zero and does not throw, unlike a value out of range.
    EXPECT_EQ(Currency::fromDouble(std::nan("")), Currency());

    const Currency maior = Currency::fromRaw(Max);
    const Currency menor = Currency::fromRaw(std::numeric_limits<int64_t>::min());
    EXPECT_THROW(maior + Currency::fromRaw(1), std::overflow_error);
    EXPECT_THROW(menor - Currency::fromRaw(1), std::overflow_error);
    // The smallest int64 has no positive counterpart, so even a change of sign has to be checked.
    EXPECT_THROW(-menor, std::overflow_error);
    Currency soma = maior;
    EXPECT_THROW(soma += Currency::fromRaw(1), std::overflow_error);
    // The overflow must be found before the sum is assigned, so a caller that catches the error
    // still holds the old amount.
    EXPECT_EQ(soma, maior);   // unchanged
    // Subtracting a negative unit adds one, so it passes the maximum too.
    EXPECT_THROW(soma -= -Currency::fromRaw(1), std::overflow_error);
    EXPECT_THROW(maior * int64_t(2), std::overflow_error);
    EXPECT_THROW(maior * Currency(2), std::overflow_error);
    EXPECT_THROW(maior / Currency::fromRaw(1), std::overflow_error);   // x / 0.0001
    // The product of the raw values is 10000 times the maximum before it is scaled back, so the
    // step in between needs more than 64 bits.
    EXPECT_EQ(maior * Currency(1), maior);
    // The smallest value has to print without being negated, as that would throw.
    EXPECT_EQ(menor.toPlainString(), QStringLiteral("-922337203685477.5808"));
    // An integer in a variant counts whole units, so it is multiplied by 10000 and overflows.
    EXPECT_THROW(Currency::fromVariant(QVariant(qint64(Max))), std::overflow_error);
}

TEST(Currency, TheStoredRangeStopsBelowTenToTheEleventh)
{
    // The limit is raw 10^15, that is 10^11 in whole units, and is itself excluded for both signs.
    // Just below it neighbouring doubles are about 0.000015 apart, finer than the 0.0001 of a
    // unit, so rounding finds the same raw value again.
    EXPECT_TRUE(Currency::fromRaw(Currency::StoredLimit - 1).storable());
    EXPECT_TRUE(Currency::fromRaw(-(Currency::StoredLimit - 1)).storable());
    EXPECT_FALSE(Currency::fromRaw(Currency::StoredLimit).storable());
    EXPECT_FALSE(Currency::fromRaw(-Currency::StoredLimit).storable());
    // inside it, every amount survives the REAL of a MONEY column
    for (int64_t raw : {Currency::StoredLimit - 1, int64_t(586807704679400), int64_t(999999999999994),
                        int64_t(123456789012345), -(Currency::StoredLimit - 1)})
        EXPECT_EQ(Currency::fromDouble(Currency::fromRaw(raw).toDouble()).raw(), raw) << raw;
    EXPECT_EQ(Currency::fromRaw(Currency::StoredLimit).outOfLimitMessage(),
              QStringLiteral("O valor R$ 100.000.000.000,00 passa do limite de R$ 99.999.999.999,99."));
}
