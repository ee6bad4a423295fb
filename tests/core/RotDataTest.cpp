#include "ScriptedDialogs.h"
#include "core/RotData.h"

#include <gtest/gtest.h>

namespace {
QDateTime d(int y, int m, int day, int h = 0) { return QDateTime(QDate(y, m, day), QTime(h, 0)); }
}

TEST(RotData, IncMesDataTable)
{
    struct Case { uint16_t meses; QDateTime de; QDateTime esperado; };
    const Case cases[] = {
        {1, d(2024, 1, 31), d(2024, 2, 29)},
        {1, d(2023, 1, 31), d(2023, 2, 28)},
        {2, d(2024, 1, 31), d(2024, 3, 31)},
        {1, d(2024, 3, 31), d(2024, 4, 30)},
        {1, d(2024, 1, 30), d(2024, 2, 29)},
        {1, d(2024, 12, 15), d(2025, 1, 15)},
        {12, d(2024, 2, 29), d(2025, 2, 28)},
        {0, d(2024, 5, 17, 13), d(2024, 5, 17)},
        {13, d(2024, 12, 10), d(2026, 1, 10)},
        {1, d(2024, 5, 30), d(2024, 6, 30)},
        {2, d(2024, 5, 31), d(2024, 7, 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncMesData(c.meses, c.de), c.esperado) << c.meses << " " << c.de.toString().toStdString();
}

TEST(RotData, PartsAndLastDay)
{
    EXPECT_EQ(UltimoDiaMes(d(2024, 2, 3)), 29);
    EXPECT_EQ(UltimoDiaMes(d(2023, 2, 28)), 28);
    EXPECT_EQ(UltimoDiaMes(d(2023, 12, 1)), 31);
    EXPECT_EQ(UltimoDiaMes(d(2023, 4, 1)), 30);
    EXPECT_EQ(DataSemHora(d(2024, 6, 1, 12)), d(2024, 6, 1));
    EXPECT_EQ(AnoData(d(2024, 6, 2)), 2024);
    EXPECT_EQ(MesData(d(2024, 6, 2)), 6);
    EXPECT_EQ(DiaData(d(2024, 6, 2)), 2);
}

TEST(RotData, ValidaDataShowsOneBoxForBadDates)
{
    for (const QString& t : {QString(), QStringLiteral("31/02/2024"), QStringLiteral("  /  /    ")}) {
        ScriptedDialogs dlg;
        EXPECT_FALSE(ValidaData(t));
        ASSERT_EQ(dlg.messages.size(), 1u);
        EXPECT_EQ(dlg.last().text, QStringLiteral("A data não é válida!"));
    }
    ScriptedDialogs dlg;
    EXPECT_TRUE(ValidaData(QStringLiteral("29/02/2024")));
    EXPECT_TRUE(ValidaData(QStringLiteral("1/2/24")));
    EXPECT_TRUE(dlg.messages.empty());
}
