/*
 * Supplies Jet SQL functions to SQLite. registerOn() binds the callbacks to one connection; SQLite
 * then calls them with the arguments in argv, and the answer goes back through ctx. Dates travel
 * as text: dateArg() reads the stored form or a typed Brazilian one, and date results other than
 * those of Str are written in stored form. valOf() is the common number reader behind Val, Str and
 * the condition of IIf.
 */
#include "base/db/JetFunctions.h"

#include "base/Clock.h"
#include "base/DateCodec.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cmath>
#include <sqlite3.h>

namespace JetFunctions {

namespace {

QString textArg(sqlite3_value* v)
{
    // Passing the byte count keeps a text with a zero byte inside whole.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with b on return.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A date argument: stored text, or a pt-BR text typed by the user.
QDateTime dateArg(sqlite3_value* v)
{
    // Numbers are no dates here: Year(2024) is null.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return QDateTime();
    QString s = textArg(v);
    QDateTime dt = DateCodec::fromDb(s);
    if (dt.isValid())
        return dt;
    QDate d = DateCodec::parseBr(s);
    return d.isValid() ? DateCodec::local(d) : QDateTime();
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QDateTime dt = dateArg(argv[0]);
    if (!dt.isValid())
        return sqlite3_result_null(ctx);
    resultText(ctx, DateCodec::toDb(dt.date()));
}

// Part is 0 for the year, 1 for the month, otherwise the day; as a template argument it gives each
// SQL function its own plain callback.
template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QDateTime dt = dateArg(argv[0]);
    if (!dt.isValid())
        return sqlite3_result_null(ctx);
    QDate d = dt.date();
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Val: the number at the start of a text ("12abc" is 12, "abc" is 0)
double valOf(const QString& in, bool* isInt)
{
    QString s;
    s.reserve(in.size());
    // Blanks are dropped everywhere, not just in front: "1 2" reads as 12.
    for (QChar c : in)
        if (c != ' ' && c != '\t')
            s.append(c);
    qsizetype i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    qsizetype digitsStart = i;
    while (i < s.size() && s[i].isDigit()) ++i;
    bool integral = true;
    if (i < s.size() && s[i] == '.') {
        integral = false;
        ++i;
        while (i < s.size() && s[i].isDigit()) ++i;
    }
    // Neither a digit nor a point follows the optional sign: "abc" and "-" count as the integer 0.
    if (i == digitsStart)
        return *isInt = true, 0.0;
    // An exponent counts if a digit stands behind it: "1e3" is 1000, while "12e" stops at 12. i
    // moves on once that is sure.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit()) ++j;
            i = j;
            integral = false;
        }
    }
    *isInt = integral;
    return s.left(i).toDouble();
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    bool isInt = false;
    double d = valOf(textArg(argv[0]), &isInt);
    // 9.2e18 lies just under the largest 64-bit integer, about 9.22e18; a greater value stays
    // floating, as the cast would overflow. "12" gives an integer, "12.0" a floating-point 12.
    if (isInt && std::fabs(d) < 9.2e18)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

// Int: the date part of a date-time; the whole part (toward -inf) of a number
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT:
        // Rounds down, where a cast would cut toward zero: -1.5 gives -2.
        return sqlite3_result_int64(ctx, sqlite3_int64(std::floor(sqlite3_value_double(argv[0]))));
    default:
        break;
    }
    QString s = textArg(argv[0]);
    // Dates are tried before numbers, so a stored date-time loses its time and remains a date
    // text.
    QDateTime dt = DateCodec::fromDb(s);
    if (dt.isValid())
        return resultText(ctx, DateCodec::toDb(dt.date()));
    bool ok = false;
    double d = s.trimmed().toDouble(&ok);
    if (!ok)
        return sqlite3_result_null(ctx);   // a text that is no number matches nothing
    sqlite3_result_int64(ctx, sqlite3_int64(std::floor(d)));
}

// Str: a number as text, a leading blank for the sign of a positive number
void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        sqlite3_int64 n = sqlite3_value_int64(argv[0]);
        return resultText(ctx, (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n));
    }
    case SQLITE_FLOAT: {
        double d = sqlite3_value_double(argv[0]);
        QString t = QString::number(d, 'g', 15);
        return resultText(ctx, (d >= 0 ? QStringLiteral(" ") : QString()) + t);
    }
    default: {
        QString s = textArg(argv[0]);
        // A date text comes back in Brazilian form without the leading blank, and with its time
        // unless that is midnight.
        QDateTime dt = DateCodec::fromDb(s);
        if (dt.isValid())
            return resultText(ctx, dt.time() == QTime(0, 0) ? DateCodec::toBr(dt.date())
                                                             : DateCodec::toBr(dt.date()) + dt.toString(" hh:mm:ss"));
        bool isInt = false;
        double d = valOf(s, &isInt);
        // "12abc" gives " 12" and "-1.5" gives "-1.5".
        QString t = isInt ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
        return resultText(ctx, (d >= 0 ? QStringLiteral(" ") : QString()) + t);
    }
    }
}

// Null and text that does not start with a number are false; "0.5" is true.
bool truthy(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0.0;
    default: {
        bool isInt = false;
        return valOf(textArg(v), &isInt) != 0.0;
    }
    }
}

void fnIIf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Returns the chosen argument with its own type. SQLite has evaluated both branches by then,
    // so IIf does not keep the other one from being computed.
    sqlite3_result_value(ctx, truthy(argv[0]) ? argv[1] : argv[2]);
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, DateCodec::toDb(Clock::now()));
}

void fnDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc == 0)
        return resultText(ctx, DateCodec::toDb(Clock::today()));
    // one argument: the date part, as DateValue
    fnDateValue(ctx, argc, argv);
}

void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Case changes go through Unicode, so "ação" becomes "AÇÃO"; SQLite's built-in upper() handles
    // ASCII letters alone.
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

} // namespace

// The functions belong to the connection given, so a new handle needs this call before a statement
// that uses them.
void registerOn(sqlite3* db)
{
    // SQLite may compute a deterministic function once for constant arguments; Now and Date read
    // the clock and must not be marked so.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    const int nondet = SQLITE_UTF8;
    auto reg = [db](const char* name, int n, int flags, void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
        sqlite3_create_function_v2(db, name, n, flags, nullptr, fn, nullptr, nullptr, nullptr);
    };
    reg("DateValue", 1, det, fnDateValue);
    reg("Year", 1, det, fnDatePart<0>);
    reg("Month", 1, det, fnDatePart<1>);
    reg("Day", 1, det, fnDatePart<2>);
    reg("Int", 1, det, fnInt);
    reg("Val", 1, det, fnVal);
    reg("Str", 1, det, fnStr);
    reg("IIf", 3, det, fnIIf);
    reg("Now", 0, nondet, fnNow);
    reg("Date", 0, nondet, fnDate);
    reg("UCase", 1, det, fnUCase);
    reg("LCase", 1, det, fnLCase);
}

} // namespace JetFunctions
