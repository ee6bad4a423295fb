/*
 * Pins the exact behaviour of an amount held as a 64-bit count of ten-thousandths. Texts are
 * parsed into that raw number, arithmetic is checked on it, and the last test follows an amount
 * through a database field to its display text.
 */
#include "base/Currency.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Currency, ParseTable)
{
    struct Case { const char* text; bool ok; int64_t raw; };
    // A comma marks the decimals; a single dot does too in "10.5", but repeated dots group
    // thousands. Digits past the fourth are rounded: 12,34564 gives 123456, and 0,00005, half a
    // unit, gives 1.
    const Case cases[] = {
        {"1234.5", true, 12345000},     {"1.234,50", true, 12345000}, {"R$ 1.234,50", true, 12345000},
        {"(10,00)", true, -100000},     {"-0,01", true, -100},        {"0,00005", true, 1},
        {"12,34564", true, 123456},     {"", false, 0},               {"abc", false, 0},
        {"1.000.000", true, 10000000000}, {"10.5", true, 105000},
    };
    for (const auto& c : cases) {
        Currency v;
        EXPECT_EQ(Currency::tryParse(QString::fromUtf8(c.text), v), c.ok) << c.text;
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
    EXPECT_EQ(sum, Currency(10));
    // products and quotients round half to even at the 4th decimal
    EXPECT_EQ((Currency::fromRaw(15) * Currency::fromRaw(5000)).raw(), 8);    // 0.00075 -> 0.0008
    EXPECT_EQ((Currency::fromRaw(5) * Currency::fromRaw(5000)).raw(), 2);     // 0.00025 -> 0.0002
    EXPECT_EQ((Currency(10) / Currency(3)).raw(), 33333);
    EXPECT_EQ((Currency(-10) / int64_t(4)).raw(), -25000);
    // A zero divisor throws instead of returning some amount.
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
    EXPECT_EQ(Currency::fromDouble(1234.56785).raw(), 12345679);
    EXPECT_EQ(Currency::fromRaw(-123400).toPlainString(), QStringLiteral("-12.3400"));
}

#include "base/db/Field.h"

TEST(Currency, FieldTextOfAnAmount)
{
    // Field text uses a decimal comma and drops trailing zeros, unlike toPlainString, which keeps
    // four decimals and a point.
    EXPECT_EQ(Field("v", QVariant::fromValue(Currency::fromRaw(12345000))).asString(), QStringLiteral("1234,5"));
    EXPECT_EQ(Field("v", QVariant::fromValue(Currency(-3))).asString(), QStringLiteral("-3"));
    EXPECT_EQ(Field("v", QVariant(2.25)).asString(), QStringLiteral("2,25"));
}
