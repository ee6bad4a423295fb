#pragma once
// The program's one source of "now" and "today" (the SQL functions Now and
// Date, the main window, reports, every default date of the forms). Tests set
// it to a fixed local date and time of day; it stays there until reset.
//
// "Today" is a QDate, never a local QDateTime at midnight: where summer time
// begins at midnight (America/Sao_Paulo, 2018-11-04) that moment does not exist.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace Clock {

// The local date and time, from the system or as a test set it. A set time of
// day that falls in a summer-time gap reads one hour later (as the wall clock does).
QDateTime now();
// The local date: the date the clock was set to, or the system's.
QDate today();

// Tests: the clock reads this local date and time of day from now on.
void set(const QDate& dia, const QTime& hora = QTime(12, 0));
// Back to the system clock.
void reset();
bool isSet();

} // namespace Clock

// Sets the clock for a scope and puts back what it read before (the system
// clock or an earlier setting) when the scope ends.
class ScopedClock {
public:
    explicit ScopedClock(const QDate& dia, const QTime& hora = QTime(12, 0));
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    // moves the clock within the scope
    void set(const QDate& dia, const QTime& hora = QTime(12, 0));

private:
    bool antesFixo_;
    QDate antesDia_;
    QTime antesHora_;
};
