/*
 * Drives the date edit and its drop-down calendar as a user would: open it, choose through a
 * button or a day, then check the text left in the edit and that the calendar has closed. The
 * clock is fixed, so "today" is a known day.
 */
#include "base/Clock.h"
#include "base/ui/DataCalendario.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives null while no calendar is open, so the test opens it before each click.
QPushButton* botao(DataCalendario& d, const char* nome)
{
    return d.calendario() ? d.calendario()->findChild<QPushButton*>(QLatin1String(nome)) : nullptr;
}

} // namespace

TEST(DataCalendario, TheCalendarsButtonsPutTodayNothingOrTheChosenDay)
{
    ScopedClock relogio(QDate(2020, 1, 6));
    DataCalendario d;
    d.show();
    EXPECT_EQ(d.editText(), QStringLiteral("  /  /    "));
    QSignalSpy fim(&d, &QLineEdit::editingFinished);

    d.abrirCalendario();
    ASSERT_NE(d.calendario(), nullptr);
    EXPECT_EQ(d.grade()->selectedDate(), QDate(2020, 1, 6));   // an empty edit opens on today
    botao(d, "BuHoje")->click();
    EXPECT_EQ(d.editText(), QStringLiteral("06/01/2020"));
    // The calendar goes away through the event loop, so the check for null has to wait for this
    // call.
    QCoreApplication::processEvents();
    EXPECT_EQ(d.calendario(), nullptr);   // closed

    d.setEditText(QStringLiteral("15/03/2019"));
    d.abrirCalendario();
    EXPECT_EQ(d.grade()->selectedDate(), QDate(2019, 3, 15));   // opens on the typed day
    d.grade()->setSelectedDate(QDate(2019, 3, 20));
    botao(d, "BuDefinir")->click();
    EXPECT_EQ(d.editText(), QStringLiteral("20/03/2019"));

    d.abrirCalendario();
    botao(d, "BuLimpar")->click();
    EXPECT_TRUE(d.isEmptyMask());
    // Three choices were made so far; the edit may signal more often, so the count is a minimum.
    EXPECT_GE(fim.count(), 3);   // each choice ends the edit

    // Alt+Down opens it from the keyboard; a double click on a day chooses it
    QTest::keyClick(&d, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(d.calendario(), nullptr);
    // Emits the grid's signal directly, in place of a real double click on the day.
    emit d.grade()->activated(QDate(2021, 12, 31));
    EXPECT_EQ(d.editText(), QStringLiteral("31/12/2021"));
    QCoreApplication::processEvents();
    EXPECT_EQ(d.calendario(), nullptr);
}
