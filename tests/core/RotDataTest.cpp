/*
 * Checks month arithmetic, date parts and date validation, and then how dates behave on a day that
 * has no midnight. The first tests compare fixed inputs with fixed results. The last one switches
 * the time zone and follows one such day through DataSemHora and IncMesData, the database text
 * form and a BETWEEN query, since each of these has to keep the same calendar day.
 */
#include "FusoHorario.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "base/DateCodec.h"
#include "core/RotData.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {
QDateTime d(int y, int m, int day, int h = 0) { return QDateTime(QDate(y, m, day), QTime(h, 0)); }
}

TEST(RotData, IncMesDataTable)
{
    // The day is kept where the target month has it and otherwise cut to that month's last day.
    // Two months from 31 January give 31 March, so the count starts at the original day and not at
    // the 29 February in between. The time of day is dropped, even when zero months are added.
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
    // An empty text, a day that does not exist and an untouched input mask each have to give false
    // and exactly one box.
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

TEST(RotData, DatesOfADayWhoseMidnightSummerTimeSkips)
{
    FusoHorario fuso("America/Sao_Paulo");
    const QDate dia(2018, 11, 4);
    // The test means something only where the clock jumps from 23:59 to 01:00; with other zone
    // data there is nothing to check.
    if (QDateTime(dia, QTime(0, 0)).isValid())
        GTEST_SKIP() << "the system's zone data does not skip midnight of 2018-11-04 in America/Sao_Paulo";

    const QDateTime semHora = DataSemHora(QDateTime(dia, QTime(12, 0)));
    ASSERT_TRUE(semHora.isValid());
    EXPECT_EQ(semHora.date(), dia);
    // The stored text says midnight although the local clock had none that day, so it equals the
    // text of rows written elsewhere.
    EXPECT_EQ(DateCodec::toDb(semHora), QStringLiteral("2018-11-04 00:00:00"));
    // it still lies between the evening before and the first hour of the day
    EXPECT_LT(QDateTime(QDate(2018, 11, 3), QTime(23, 0)), semHora);
    EXPECT_LE(semHora, QDateTime(dia, QTime(1, 0)));

    const QDateTime mesDepois = IncMesData(1, QDateTime(QDate(2018, 10, 4), QTime(9, 0)));
    ASSERT_TRUE(mesDepois.isValid());
    EXPECT_EQ(DateCodec::toDb(mesDepois), QStringLiteral("2018-11-04 00:00:00"));
    EXPECT_EQ(DateCodec::fromDb(QStringLiteral("2018-11-04 00:00:00")).date(), dia);
    EXPECT_EQ(DateCodec::fromVariant(QVariant(dia)).date(), dia);

    // a Between from that day finds the day's rows, and they read back as that day
    TestEnv env;
    env.createDm();
    env.exec(QStringLiteral("CREATE TABLE Datas (D DATE)"));
    env.exec(QStringLiteral("INSERT INTO Datas VALUES ('2018-11-04 00:00:00'), ('2018-11-03 00:00:00')"));
    // Both bounds drop their time and become the same text, 2018-11-04 00:00:00. The row of that
    // day matches by equality and the row of the 3rd stays out.
    Query q(QStringLiteral("SELECT D FROM Datas WHERE D BETWEEN :de AND :ate"));
    q.setParam(QStringLiteral("de"), semHora);
    q.setParam(QStringLiteral("ate"), DataSemHora(QDateTime(dia, QTime(18, 0))));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("D")).asDate(), dia);
    EXPECT_EQ(q.field(QStringLiteral("D")).asDateTime().date(), dia);
}
