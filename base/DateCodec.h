#pragma once
// Dates as the database stores them: text "yyyy-MM-dd hh:mm:ss".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace DateCodec {

// A local date and time that no time zone makes invalid: a time that local
// time skips (a summer-time change at midnight) keeps its date and time,
// at the offset in force the day before.
QDateTime local(const QDate& d, const QTime& t = QTime(0, 0));

QString toDb(const QDateTime& dt);       // "yyyy-MM-dd hh:mm:ss"
QString toDb(const QDate& d);            // "yyyy-MM-dd 00:00:00"
QString timeToDb(const QTime& t);        // "1899-12-30 hh:mm:ss"
// Reads the stored text (also "yyyy-MM-dd", "yyyy-MM-ddThh:mm:ss[.zzz]");
// an invalid QDateTime when it is none of these.
QDateTime fromDb(const QString& text);
// A variant holding a date, a date-time or a stored text, as a date-time.
QDateTime fromVariant(const QVariant& v);
// The date alone of the same (no local time built): fromDb(text).date(), fromVariant(v).date().
QDate dateFromDb(const QString& text);
QDate dateFromVariant(const QVariant& v);
bool looksLikeDbDate(const QString& text);

// pt-BR texts of the forms: "dd/MM/yyyy"
QString toBr(const QDate& d);
QString toBr(const QDateTime& dt);
// Accepts d/M/yy, d/M/yyyy, dd/MM/yyyy (a two-digit year is 1930-2029);
// an invalid date otherwise.
QDate parseBr(const QString& text);

} // namespace DateCodec
