// The one clock: set by tests, put back by its scope, read by the SQL functions
// Now and Date, and a "today" that never passes through a local midnight.

#include "Consultas.h"
#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, SetScopedAndBackToTheSystem)
{
    ASSERT_FALSE(Clock::isSet());
    {
        ScopedClock relogio(QDate(2024, 2, 29), QTime(15, 45, 10));
        EXPECT_TRUE(Clock::isSet());
        EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 2, 29), QTime(15, 45, 10)));
        {
            ScopedClock outro(QDate(2023, 12, 31));
            EXPECT_EQ(Clock::now(), QDateTime(QDate(2023, 12, 31), QTime(12, 0)));
            outro.set(QDate(2024, 1, 1), QTime(0, 0));
            EXPECT_EQ(Clock::today(), QDate(2024, 1, 1));
        }
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 2, 29), QTime(15, 45, 10)));   // the earlier setting
    }
    EXPECT_FALSE(Clock::isSet());
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime agora = Clock::now();
    EXPECT_LE(antes.secsTo(agora), 2);
    EXPECT_GE(antes.secsTo(agora), 0);
}

TEST(Clock, SqlNowAndDateReadIt)
{
    TestEnv env;
    env.createDm();
    struct Caso {
        const char* tz;
        QDate dia;
        QTime hora;
        const char* agora;   // what Now() reads
    };
    const Caso casos[] = {
        {"UTC", QDate(2024, 3, 15), QTime(9, 30, 5), "2024-03-15 09:30:05"},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(15, 0), "2018-11-04 15:00:00"},
        // the first moments of that day did not exist there: the wall clock read one hour later
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 0), "2018-11-04 01:00:00"},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 30), "2018-11-04 01:30:00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.agora);
        FusoHorario fuso(c.tz);
        ScopedClock relogio(c.dia, c.hora);
        EXPECT_EQ(Clock::today(), c.dia);
        EXPECT_TRUE(Clock::now().isValid());
        EXPECT_EQ(Consulta::texto("SELECT Now()"), QString::fromLatin1(c.agora));
        EXPECT_EQ(Consulta::texto("SELECT Date()"), c.dia.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    }
}
