/*
 * Writes dates and times as the stored text and as the pt-BR text of the forms, and reads both
 * back. Stored text has one parser, parseDb: fromDb builds a local date-time from its result,
 * while dateFromDb takes the date alone and so does not depend on the time zone. The variant
 * readers send strings through these two. Bad input raises no exception: readers return an invalid
 * value and writers an empty text.
 */
#include "base/DateCodec.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace DateCodec {

QDateTime local(const QDate& d, const QTime& t)
{
    QDateTime dt(d, t);
    if (dt.isValid() || !d.isValid() || !t.isValid())
        return dt;
    // The date and time are good but the zone skips them, so a fixed offset is used, taken from
    // the same time one day earlier. For midnight of 2018-11-04 in São Paulo that is the -03:00 of
    // 3 November, and the result still reads 00:00 on the 4th.
    return QDateTime(d, t, QTimeZone(QDateTime(d.addDays(-1), t).offsetFromUtc()));
}

QString toDb(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString toDb(const QDate& d)
{
    if (!d.isValid())
        return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString timeToDb(const QTime& t)
{
    if (!t.isValid())
        return QString();
    // The constant date part gives a lone time the same layout as the other stored texts, which
    // parseDb requires.
    return QStringLiteral("1899-12-30 ") + t.toString(QStringLiteral("hh:mm:ss"));
}

static int num(QStringView s, qsizetype from, qsizetype len, bool& ok)
{
    int v = 0;
    for (qsizetype i = from; i < from + len; ++i) {
        // ok is only ever set to false here, so one flag can cover several calls and be tested
        // once after them.
        if (i >= s.size() || !s[i].isDigit()) { ok = false; return 0; }
        v = v * 10 + s[i].digitValue();
    }
    return v;
}

// The stored text's date and time; false when it is no stored date.
static bool parseDb(QStringView s, QDate& date, QTime& time)
{
    s = s.trimmed();
    // The length test comes first, as it makes positions 4 and 7 exist.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return false;
    bool ok = true;
    int y = num(s, 0, 4, ok), mo = num(s, 5, 2, ok), d = num(s, 8, 2, ok);
    if (!ok)
        return false;
    date = QDate(y, mo, d);
    if (!date.isValid())
        return false;
    int h = 0, mi = 0, se = 0, ms = 0;
    if (s.size() > 10) {
        // Once anything follows the date, hours and minutes are required; seconds are optional, so
        // "2024-05-10 14:30" reads as 14:30:00.
        if ((s[10] != ' ' && s[10] != 'T') || s.size() < 16 || s[13] != ':')
            return false;
        h = num(s, 11, 2, ok);
        mi = num(s, 14, 2, ok);
        if (s.size() >= 19 && s[16] == ':')
            se = num(s, 17, 2, ok);
        if (s.size() > 20 && s[19] == '.') {
            // At most three digits are used, and fewer are padded: ".5" becomes 5, then 50, then
            // 500 ms. A fraction that is not numeric has its own flag and counts as 0 instead of
            // rejecting the whole text.
            QStringView frac = s.mid(20, 3);
            bool fok = true;
            ms = num(frac, 0, frac.size(), fok);
            for (qsizetype i = frac.size(); i < 3; ++i) ms *= 10;
            if (!fok) ms = 0;
        }
        if (!ok)
            return false;
    }
    time = QTime(h, mi, se, ms);
    return time.isValid();
}

QDateTime fromDb(const QString& text)
{
    QDate date;
    QTime time;
    if (!parseDb(text, date, time))
        return QDateTime();
    // Through local, so a stored midnight that the zone skips does not read as an invalid date.
    return local(date, time);
}

QDate dateFromDb(const QString& text)
{
    QDate date;
    QTime time;
    return parseDb(text, date, time) ? date : QDate();
}

QDate dateFromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDate();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QString:
        return dateFromDb(v.toString());
    default:
        return QDate();
    }
}

QDateTime fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        // A date alone becomes the start of its day.
        return local(v.toDate());
    case QMetaType::QString:
        return fromDb(v.toString());
    default:
        return QDateTime();
    }
}

bool looksLikeDbDate(const QString& text)
{
    return fromDb(text).isValid();
}

QString toBr(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString toBr(const QDateTime& dt)
{
    return toBr(dt.date());
}

QDate parseBr(const QString& text)
{
    // The year has two or four digits, so "1/2/123" does not match.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    int d = m.captured(1).toInt();
    int mo = m.captured(2).toInt();
    int y = m.captured(3).toInt();
    // Decided by the number of digits typed, not by the value: "29" is 2029, "30" is 1930, and a
    // four-digit year stays as it is.
    if (m.captured(3).size() == 2)
        y += (y < 30) ? 2000 : 1900;
    QDate date(y, mo, d);
    // Catches texts of the right form that name no real day, such as "31/02/2024".
    return date.isValid() ? date : QDate();
}

} // namespace DateCodec
