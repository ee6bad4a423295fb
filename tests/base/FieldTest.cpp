// A field's value read as a date: the date alone is the date of the date-time,
// whatever the value holds and whatever the zone.

#include "FusoHorario.h"
#include "base/db/Field.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(Field, TheDateIsTheDateOfTheDateTime)
{
    const QVariant valores[] = {
        QStringLiteral("2018-11-04 00:00:00"),   // midnight skipped in Sao Paulo
        QStringLiteral("2018-11-04 00:30:00"),
        QStringLiteral("2018-11-03 23:59:59"),
        QStringLiteral("2019-02-17 00:00:00"),   // the summer time's end
        QStringLiteral(" 2024-02-29 "),
        QStringLiteral("2024-03-31T15:30:00.5"),
        QStringLiteral("2024-03-31 15:30"),
        QStringLiteral("2023-02-29 00:00:00"),
        QStringLiteral("2024-03-31 25:00:00"),
        QStringLiteral("2024-03-31x10:00:00"),
        QStringLiteral("31/03/2024"),
        QStringLiteral(""),
        QVariant(QDate(2018, 11, 4)),
        QVariant(QDateTime(QDate(2021, 6, 16), QTime(8, 0))),
        QVariant(),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(qint64(45000)),
    };
    for (const char* zona : {"UTC", "America/Sao_Paulo"}) {
        FusoHorario fuso(zona);
        for (const QVariant& v : valores) {
            SCOPED_TRACE(std::string(zona) + " " + v.toString().toStdString());
            const Field f(QStringLiteral("Vencimento"), v, QStringLiteral("DATETIME"));
            EXPECT_EQ(f.asDate(), f.asDateTime().date());
        }
        EXPECT_EQ(Field(QStringLiteral("d"), QStringLiteral("2018-11-04 00:00:00")).asDate(), QDate(2018, 11, 4));
        EXPECT_FALSE(Field(QStringLiteral("d"), QStringLiteral("2024-03-31 25:00:00")).asDate().isValid());
    }
}
