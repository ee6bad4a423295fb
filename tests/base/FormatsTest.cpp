// pt-BR display masks of numbers and dates (the test programs run with an
// English default locale, so the names below come from our own tables).

#include "base/Formats.h"

#include <gtest/gtest.h>

namespace {
// Parses a test amount given as text, so that no double rounds it on the way. A bad text is
// reported by EXPECT and the function goes on, since ASSERT cannot be used in a function that
// returns a value.
Currency c(const char* text)
{
    Currency v;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(text), v)) << text;
    return v;
}
} // namespace

// A mask holds up to three sections split by ";": positive, negative and zero. With a negative
// section the number is shown as that section writes it, so -5 in "R$ -,0.00" gives "R$ -5,00".
// Without one the first is used with a minus before the whole text, literals included: -3 in "R$
// #,#0.00" gives "-R$ 3,00".
TEST(Formats, NumberMasks)
{
    struct Case { const char* mask; const char* value; const char* expected; };
    // Each "0" is a digit that must appear and "#" one that may: 5 in "#,##0.#" gives "5" without
    // a comma, 5.55 gives "5,6". Zeros set a minimum width, so 1234567 in "000000" keeps its seven
    // digits. A comma in the mask groups by thousands, padding zeros included, as in "000.122".
    // Rounding comes before the choice of section and carries through the number: 9999999.995
    // becomes "10.000.000,00".
    const Case cases[] = {
        {",0.00;(,0.00)", "1234.5", "1.234,50"},
        {",0.00;(,0.00)", "-1234.5", "(1.234,50)"},
        {",0.00;(,0.00)", "0", "0,00"},
        {",0.00;(,0.00)", "1234567.891", "1.234.567,89"},
        {"'R$ ',0.00;('R$ ',0.00)", "1234.5", "R$ 1.234,50"},
        {"'R$ ',0.00;('R$ ',0.00)", "-10", "(R$ 10,00)"},
        {"R$ #,#0.00", "1234.5", "R$ 1.234,50"},
        {"R$ #,#0.00", "0.5", "R$ 0,50"},
        {"R$ #,#0.00", "-3", "-R$ 3,00"},
        {"R$ ,0.00;R$ -,0.00", "-5", "R$ -5,00"},
        {"R$ ,0.00;(,0.00)", "-5", "(5,00)"},
        // in FormatFloat "$" is a character like any other
        {"$#,0.00;-$#,0.00", "1234.5", "$1.234,50"},
        {"$#,0.00;-$#,0.00", "-2", "-$2,00"},
        {"#,0.00;- #,0.00", "-1234.5", "- 1.234,50"},
        {"#,0.00;- #,0.00", "50", "50,00"},
        {"#,0.00;-#,0.00", "-0.5", "-0,50"},
        {"#,0.00;(#,0.00)", "-0.001", "0,00"},   // rounds to zero: no sign, no parentheses
        {"000000", "45", "000045"},
        {"000000", "1234567", "1234567"},
        {",000000;(,0)", "122", "000.122"},
        {"#000", "7", "007"},
        {"#00", "123", "123"},
        {"#0", "0", "0"},
        {"#,0;-#,0", "1234", "1.234"},
        {"#,0;-#,0", "-5", "-5"},
        {"#,##0", "1234567", "1.234.567"},
        {"#,##0.#", "5", "5"},
        {"#,##0.#", "5.55", "5,6"},
        {"R$ #,##0.00#", "1.5", "R$ 1,50"},
        {"R$ #,##0.00#", "1.2345", "R$ 1,235"},
        {"R$ #,##0.###", "1234.5", "R$ 1.234,5"},
        // "%" is a character too: a rate of 2,5 is shown as it is
        {"% ,0.00;(,0.00)", "2.5", "% 2,50"},
        {"% ,0.00;(,0.00)", "-2.5", "(2,50)"},
        {",0.00%;(,0.00%)", "2.5", "2,50%"},
        {"#,0.00;(#,0.00);'zero'", "0", "zero"},
        {"#,0.00;;", "-7", "-7,00"},   // an empty negative section: the first, with a sign
        {"0.00", "2.345", "2,35"},
        {"0.00", "-2.345", "-2,35"},
        {"0.00", "2.344", "2,34"},
        {"#,0.00", "9999999.995", "10.000.000,00"},
        {"", "12.5", "12,5"},
        {"", "-3", "-3"},
    };
    // The mask and value are printed on failure, since the cases share one line of code.
    for (const auto& t : cases)
        EXPECT_EQ(Formats::formatCurrency(QString::fromLatin1(t.mask), c(t.value)), QString::fromUtf8(t.expected))
            << t.mask << " " << t.value;
}

TEST(Formats, FloatRoundsTheDecimalValue)
{
    // 2.345 and 1.005 are a hair below their decimal value as doubles
    EXPECT_EQ(Formats::formatFloat(QStringLiteral("0.00"), 2.345), QStringLiteral("2,35"));
    // As a double 1.005 is about 1.00499999999999989, so rounding the binary value would give
    // "1,00". The shortest decimal that reads back as the same double is 1.005, and its half goes
    // up to "1,01".
    EXPECT_EQ(Formats::formatFloat(QStringLiteral("0.00"), 1.005), QStringLiteral("1,01"));
    // Halves move away from zero on the negative side too: 1234.565 becomes 1.234,57 inside the
    // parentheses.
    EXPECT_EQ(Formats::formatFloat(QStringLiteral(",0.00;(,0.00)"), -1234.565), QStringLiteral("(1.234,57)"));
    EXPECT_EQ(Formats::formatFloat(QStringLiteral("000000"), 45), QStringLiteral("000045"));
    // The sum is 0.30000000000000004 as a double; the empty mask must not show that tail.
    EXPECT_EQ(Formats::formatFloat(QStringLiteral(""), 0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(Formats::formatInteger(QStringLiteral("000000"), 123), QStringLiteral("000123"));
    EXPECT_EQ(Formats::formatInteger(QStringLiteral("#,0"), -1234567), QStringLiteral("-1.234.567"));
}

TEST(Formats, MoneyAndReportAmounts)
{
    EXPECT_EQ(Formats::money(c("1234.5")), QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(Formats::money(c("-0.5")), QStringLiteral("-R$ 0,50"));
    // Half a cent rounds up to a whole one.
    EXPECT_EQ(Formats::money(c("0.005")), QStringLiteral("R$ 0,01"));
    EXPECT_EQ(Formats::number2(c("1234.5")), QStringLiteral("1.234,50"));
    // a report mask with "$" shows the currency of the locale
    EXPECT_EQ(Formats::reportFormat(QStringLiteral("$#,0.00;-$#,0.00"), c("1234.5")), QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(Formats::reportFormat(QStringLiteral("$#,0.00;-$#,0.00"), c("-1234.5")), QStringLiteral("-R$ 1.234,50"));
    // With "$" the mask's own negative section gives way to the currency form of the locale: a
    // minus before the symbol, no parentheses.
    EXPECT_EQ(Formats::reportFormat(QStringLiteral("$#,0.00;($#,0.00)"), c("-1")), QStringLiteral("-R$ 1,00"));
    // Without "$" the mask is followed as written, parentheses included.
    EXPECT_EQ(Formats::reportFormat(QStringLiteral("#,0.00;(#,0.00)"), c("-2")), QStringLiteral("(2,00)"));
    // A "$" inside quotes is plain text and does not bring in the locale's symbol.
    EXPECT_EQ(Formats::reportFormat(QStringLiteral("'US$' 0.00"), c("2")), QStringLiteral("US$ 2,00"));
}

TEST(Formats, DateMasks)
{
    // Day 5, month 3, hour 14, minute 7 and second 9 all differ, so a mask that mixes up two
    // fields shows a wrong number. The single digits also show whether a zero is put in front.
    const QDateTime tue(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case { const char* mask; const char* expected; };
    // "mm" is the month unless it follows an hour, where it means minutes: "hh:mm" gives 14:07 but
    // "mm/yyyy" gives 03/2024. The number of letters picks the form: "d" 5, "dd" 05, "ddd" ter,
    // "dddd" terça-feira, while five and six give the whole short and long date.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"mmmm - yyyy", "março - 2024"},
        {"dddd', 'dd' de 'mmmm' de 'yyyy", "terça-feira, 05 de março de 2024"},
        {"'Total do dia 'dd' de 'mmmm':", "Total do dia 05 de março:"},
        {"dd - mmmm - yyyy", "05 - março - 2024"},
        {"'Total do dia 'dd':", "Total do dia 05:"},
        {"dd/mm/yyyy dddd", "05/03/2024 terça-feira"},
        {"hh:nn", "14:07"},
        {"HH:nn", "14:07"},
        {"hh:mm", "14:07"},   // minutes right after an hour
        {"hh:nn:ss", "14:07:09"},
        {"dd/mm/yy", "05/03/24"},
        {"dd/mm", "05/03"},
        {"mm/yyyy", "03/2024"},
        {"yyyymmdd", "20240305"},
        {"ddd, d mmm", "ter, 5 mar"},
        {"c", "05/03/2024 14:07:09"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"h:nn am/pm", "2:07 pm"},
        {"t", "14:07"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(Formats::formatDateTime(QString::fromUtf8(t.mask), tue), QString::fromUtf8(t.expected)) << t.mask;

    // Sunday, Saturday and December are edges of the name tables, where an index off by one would
    // show.
    EXPECT_EQ(Formats::formatDateTime(QStringLiteral("dddd"), QDate(2024, 3, 10)), QStringLiteral("domingo"));
    EXPECT_EQ(Formats::formatDateTime(QStringLiteral("dddd"), QDate(2024, 3, 9)), QStringLiteral("sábado"));
    EXPECT_EQ(Formats::formatDateTime(QStringLiteral("mmmm"), QDate(2024, 12, 1)), QStringLiteral("dezembro"));
    // "c" leaves the time out when it is midnight; with 14:07:09 it is shown.
    EXPECT_EQ(Formats::formatDateTime(QStringLiteral("c"), QDate(2024, 12, 1)), QStringLiteral("01/12/2024"));
    // A null date gives empty text, whatever the mask.
    EXPECT_EQ(Formats::formatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime()), QString());
}
