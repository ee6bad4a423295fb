/*
 * Turns numbers and dates into Brazilian text, driven by format masks or by a column's type. A
 * masked number first becomes a string of decimal digits with a scale; rounding it to the first
 * mask section's decimals decides which section applies, and that section's tokens are then filled
 * with digits. Working on digit strings keeps binary fractions out of the rounding. Date masks are
 * read in one left-to-right pass, and display picks the path from the column type.
 */
#include "base/Formats.h"

#include "base/DateCodec.h"
#include "base/db/MemTable.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace Formats {

// Cuts every character up to U+0020 at both ends, but leaves a no-break space, which Qt's own
// trimmed would remove. The result is a view into the caller's text and must not outlive it.
QStringView trimmed(QStringView text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a].unicode() <= u' ')
        ++a;
    while (b > a && text[b - 1].unicode() <= u' ')
        --b;
    return text.sliced(a, b - a);
}

QString trimmed(const QString& text)
{
    return trimmed(QStringView(text)).toString();
}

const QLocale& br()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

QString number2(Currency v)
{
    return formatCurrency(QStringLiteral("#,0.00"), v);
}

QString money(Currency v)
{
    // The minus is written before the whole section, so -5 reads -R$ 5,00.
    return formatCurrency(QStringLiteral("'R$ '#,0.00"), v);
}

QString monthName(int month, bool abbreviated)
{
    static const char* const longNames[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    static const char* const shortNames[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                               "jul", "ago", "set", "out", "nov", "dez"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(abbreviated ? shortNames[month - 1] : longNames[month - 1]);
}

// Days count as in QDate, 1 for Monday to 7 for Sunday; other numbers give empty text.
QString dayName(int dayOfWeek, bool abbreviated)
{
    static const char* const longNames[7] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                             "sexta-feira",   "sábado",      "domingo"};
    static const char* const shortNames[7] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QString::fromUtf8(abbreviated ? shortNames[dayOfWeek - 1] : longNames[dayOfWeek - 1]);
}

namespace {

// A decimal value: digits / 10^scale, with its sign.
struct Decimal {
    bool negative = false;
    QByteArray digits;   // '0'..'9', never empty
    // Digits to the right of the point: 12.34 is 1234 with scale 2.
    int scale = 0;

    bool isZero() const
    {
        for (char ch : digits)
            if (ch != '0')
                return false;
        return true;
    }
};

Decimal fromRawScaled(int64_t raw, int scale)
{
    Decimal d;
    d.negative = raw < 0;
    // Negated as unsigned, because the lowest int64 has no positive counterpart.
    uint64_t a = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    d.digits = QByteArray::number(qulonglong(a));
    d.scale = scale;
    return d;
}

// A double as the original converts it: 15 significant digits first.
Decimal fromDouble(double v)
{
    Decimal d;
    d.negative = std::signbit(v) && v != 0.0;
    char buf[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 3.00000000000000e-01. For 1234.5 the
    // digits are 123450000000000 and the exponent 3, so the scale is 11.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    QByteArray s(buf);
    qsizetype e = s.indexOf('e');
    int exponent = s.mid(e + 1).toInt();
    QByteArray mant = s.left(e);
    mant.remove(1, 1);   // the point
    d.digits = mant;
    d.scale = 14 - exponent;
    // From 1e15 on the last digit stands left of the units; zeros fill the gap, so 1e20 gets six
    // of them and scale 0.
    if (d.scale < 0) {
        d.digits.append(QByteArray(-d.scale, '0'));
        d.scale = 0;
    }
    return d;
}

// Rounds to n decimals, half away from zero.
Decimal roundTo(Decimal d, int n)
{
    if (d.scale <= n) {
        d.digits.append(QByteArray(n - d.scale, '0'));
        d.scale = n;
        return d;
    }
    const qsizetype cut = d.scale - n;
    // A tiny value can have fewer digits than are cut: 5 with scale 5, taken to 2 decimals,
    // becomes 005, whose first digit 0 rounds down.
    if (cut > d.digits.size())
        d.digits.prepend(QByteArray(cut - d.digits.size(), '0'));
    bool up = d.digits[d.digits.size() - cut] >= '5';
    d.digits.chop(cut);
    if (d.digits.isEmpty())
        d.digits = "0";
    // The carry runs left through the nines: 9.996 to 2 decimals leaves 999, which turns to 000
    // and gains a 1 in front, giving 1000, that is 10.00.
    if (up) {
        qsizetype i = d.digits.size() - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0)
            d.digits.prepend('1');
        else
            ++d.digits[i];
    }
    d.scale = n;
    return d;
}

// Integer digits without leading zeros ("" for zero) and the n fraction digits.
void split(const Decimal& d, QByteArray& intPart, QByteArray& frac)
{
    QByteArray all = d.digits;
    // There must be at least one whole digit to cut at: 0.05 is 5 with scale 2 and is padded to
    // 005, so the fraction is 05 and the whole part, once stripped, is empty.
    if (all.size() < d.scale + 1)
        all.prepend(QByteArray(d.scale + 1 - all.size(), '0'));
    intPart = all.left(all.size() - d.scale);
    frac = all.right(d.scale);
    qsizetype nz = 0;
    while (nz < intPart.size() && intPart[nz] == '0')
        ++nz;
    intPart.remove(0, nz);
}

struct Token {
    enum Kind { Literal, IntDigit, Point, FracDigit } kind;
    QChar placeholder;
    QString text;
};

// A parsed mask section. For #,##0.0# intPlaces is 4, minInt 1, maxFrac 2 and minFrac 1, with
// thousands on. Decimals beyond maxFrac are rounded off before render; those beyond minFrac are
// dropped when they are trailing zeros.
struct Section {
    std::vector<Token> tokens;
    int intPlaces = 0;
    int minInt = 0;
    int maxFrac = 0;
    int minFrac = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Cuts the mask at semicolons outside quotes and keeps the quotes for parseSection. The last piece
// is added even when empty, so the list has at least one entry.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            cur += c;
            continue;
        }
        if (c == ';') {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;
    return sections;
}

Section parseSection(const QString& s)
{
    Section sec;
    bool afterPoint = false;
    // Index of the first 0 among the whole places; from there on each place must print a digit, so
    // #00 has a minimum of 2.
    int firstZero = -1;
    auto literal = [&](const QString& t) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Literal)
            sec.tokens.back().text += t;
        else
            sec.tokens.push_back({Token::Literal, QChar(), t});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == '\'' || c == '"') {
            // An unclosed quote runs to the end; i then rests on the closing quote for the loop to
            // step over.
            qsizetype j = s.indexOf(c, i + 1);
            if (j < 0)
                j = s.size();
            literal(s.mid(i + 1, j - i - 1));
            i = j;
        } else if (c == '0' || c == '#') {
            sec.hasDigits = true;
            if (afterPoint) {
                sec.tokens.push_back({Token::FracDigit, c, QString()});
                ++sec.maxFrac;
                if (c == '0')
                    sec.minFrac = sec.maxFrac;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = sec.intPlaces;
                sec.tokens.push_back({Token::IntDigit, c, QString()});
                ++sec.intPlaces;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                sec.tokens.push_back({Token::Point, c, QString()});
            }
        } else if (c == ',') {
            // A comma anywhere in the section turns on grouping; its position does not matter.
            sec.thousands = true;
        } else {
            literal(QString(c));
        }
    }
    sec.minInt = firstZero < 0 ? 0 : sec.intPlaces - firstZero;
    return sec;
}

// Expects the value already rounded to this section's maxFrac, since surplus decimals would be
// left out unrounded. The value's own sign is not looked at; the caller decides through minus
// whether one is shown.
QString render(const Section& sec, const Decimal& rounded, bool minus)
{
    QString out;
    if (minus)
        out += '-';
    if (!sec.hasDigits) {
        for (const Token& t : sec.tokens)
            if (t.kind == Token::Literal)
                out += t.text;
        return out;
    }
    QByteArray intPart, frac;
    split(rounded, intPart, frac);
    while (frac.size() > sec.minFrac && frac.endsWith('0'))
        frac.chop(1);
    if (intPart.size() < sec.minInt)
        intPart.prepend(QByteArray(sec.minInt - intPart.size(), '0'));

    const int len = int(intPart.size());
    auto emitDigit = [&](int i) {
        out += QLatin1Char(intPart[i]);
        // Counts the digits still to come, so 1234567 gets its separators after the 1 and the 4.
        int remaining = len - 1 - i;
        if (sec.thousands && remaining > 0 && remaining % 3 == 0)
            out += '.';
    };
    auto emitAllInt = [&] {
        for (int i = 0; i < len; ++i)
            emitDigit(i);
    };
    int k = 0, j = 0;
    bool intDone = false;   // without integer places the digits go before the point
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::IntDigit: {
            // Places are matched to digits from the right. With fewer digits than places pos
            // starts negative and those places print nothing; with more, the first place prints
            // the whole surplus: 1234567 under #,0 has pos 5, prints six digits there and the 7 at
            // the second place.
            int pos = len - sec.intPlaces + k;
            if (k == 0) {
                for (int i = 0; i <= pos && i < len; ++i)
                    emitDigit(i);
            } else if (pos >= 0) {
                emitDigit(pos);
            }
            ++k;
            if (k == sec.intPlaces)
                intDone = true;
            break;
        }
        case Token::Point:
            // With a mask such as .00 the whole digits have no place of their own and are written
            // here: 12.5 gives 12,50.
            if (!intDone) {
                emitAllInt();
                intDone = true;
            }
            // No decimals left means no comma, so 3 under 0.## is 3.
            if (!frac.isEmpty())
                out += ',';
            break;
        case Token::FracDigit:
            if (!intDone) {
                emitAllInt();
                intDone = true;
            }
            if (j < frac.size())
                out += QLatin1Char(frac[j]);
            ++j;
            break;
        }
    }
    return out;
}

// The original's general format: up to 15 significant digits, no grouping.
QString general(const Decimal& d)
{
    QByteArray intPart, frac;
    split(d, intPart, frac);
    while (frac.endsWith('0'))
        frac.chop(1);
    if (intPart.isEmpty())
        intPart = "0";
    QString out = QString::fromLatin1(intPart);
    if (!frac.isEmpty())
        out += ',' + QString::fromLatin1(frac);
    if (d.negative && !d.isZero())
        out.prepend('-');
    return out;
}

// Rounds by the first section before choosing, so -0.004 under 0.00 counts as zero and shows 0,00
// without a minus. Empty or absent second and third sections fall back to the first. A chosen
// section rounds the original value to its own decimals, not the already rounded one.
QString formatDecimal(const QString& mask, const Decimal& value)
{
    if (mask.isEmpty())
        return general(value);
    const QStringList sections = splitSections(mask);
    Section first = parseSection(sections[0]);
    Decimal r = roundTo(value, first.maxFrac);
    if (r.isZero()) {
        if (sections.size() > 2 && !sections[2].isEmpty()) {
            Section zero = parseSection(sections[2]);
            return render(zero, roundTo(value, zero.maxFrac), false);
        }
        return render(first, r, false);
    }
    if (value.negative) {
        if (sections.size() > 1 && !sections[1].isEmpty()) {
            Section neg = parseSection(sections[1]);
            // No minus is added because the section shows the sign its own way: -5 under
            // 0.00;(0.00) is (5,00).
            return render(neg, roundTo(value, neg.maxFrac), false);
        }
        return render(first, r, true);
    }
    return render(first, r, false);
}

// Quoted text is skipped, so 'R$ '#,0.00 does not count.
bool hasUnquotedDollar(const QString& mask)
{
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '$') {
            return true;
        }
    }
    return false;
}

QString pad2(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

} // namespace

QString formatFloat(const QString& mask, double v)
{
    if (!std::isfinite(v))
        return QString();
    return formatDecimal(mask, fromDouble(v));
}

QString formatCurrency(const QString& mask, Currency v)
{
    // Goes from the raw count straight to digits, so the 15-digit limit of doubles does not touch
    // money.
    return formatDecimal(mask, fromRawScaled(v.raw(), 4));
}

QString formatInteger(const QString& mask, qint64 v)
{
    return formatDecimal(mask, fromRawScaled(v, 0));
}

QString reportFormat(const QString& mask, Currency v)
{
    // A dollar sign outside quotes replaces the whole mask with the R$ format, its decimals and
    // sections included.
    if (hasUnquotedDollar(mask))
        return money(v);
    return formatCurrency(mask, v);
}

QString formatDateTime(const QString& mask, const QDate& d)
{
    // local keeps midnight valid on days when summer time skips it; an invalid date-time would
    // print as empty text.
    return formatDateTime(mask, DateCodec::local(d));
}

// Takes a run of the same letter, in either case, as one specifier whose length picks the form.
// Composite specifiers call this method again with fixed masks made only of plain ones, so the
// recursion ends.
QString formatDateTime(const QString& mask, const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    const QDate date = dt.date();
    const QTime time = dt.time();
    const QString lower = mask.toLower();
    // Searched before the pass because an hour may stand left of the marker that changes it.
    const bool twelveHours = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ||
                             lower.contains(QLatin1String("ampm"));
    QString out;
    QChar last;   // the last letter specifier, upper case
    for (qsizetype i = 0; i < mask.size();) {
        QChar c = mask[i];
        if (c == '\'' || c == '"') {
            qsizetype j = mask.indexOf(c, i + 1);
            if (j < 0)
                j = mask.size();
            out += mask.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        QChar token = c.toUpper();
        if (token.isLetter() && token.unicode() < 128) {
            // An M run means minutes when the last letter specifier was an H: in hh:mm dd/mm the
            // first mm is minutes and the second, after a D, the month. Colons and quoted text
            // leave last unchanged.
            if (token == 'M' && last == 'H')
                token = 'N';
            last = token;
        }
        qsizetype n = 1;
        while (i + n < mask.size() && mask[i + n].toUpper() == c.toUpper())
            ++n;
        switch (token.unicode()) {
        case 'C':
            out += formatDateTime(QStringLiteral("dd/mm/yyyy"), dt);
            if (time != QTime(0, 0))
                out += ' ' + formatDateTime(QStringLiteral("hh:nn:ss"), dt);
            i += 1;
            continue;
        case 'D':
            // One to four letters give 4, 04, dom and domingo; five give the short date, six or
            // more the long one, as in domingo, 4 de novembro de 2018.
            if (n == 1) out += QString::number(date.day());
            else if (n == 2) out += pad2(date.day());
            else if (n == 3) out += dayName(date.dayOfWeek(), true);
            else if (n == 4) out += dayName(date.dayOfWeek());
            else if (n == 5) out += formatDateTime(QStringLiteral("dd/mm/yyyy"), dt);
            else out += formatDateTime(QStringLiteral("dddd, d' de 'mmmm' de 'yyyy"), dt);
            break;
        case 'M':
            if (n == 1) out += QString::number(date.month());
            else if (n == 2) out += pad2(date.month());
            else if (n == 3) out += monthName(date.month(), true);
            else out += monthName(date.month());
            break;
        case 'N':
            out += n == 1 ? QString::number(time.minute()) : pad2(time.minute());
            break;
        case 'Y':
            out += n <= 2 ? pad2(date.year() % 100) : QString::number(date.year());
            break;
        case 'H': {
            int h = time.hour();
            if (twelveHours) {
                // Hours 0 and 12 both leave 0 and show as 12; 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : pad2(h);
            break;
        }
        case 'S':
            out += n == 1 ? QString::number(time.second()) : pad2(time.second());
            break;
        case 'Z':
            out += n < 3 ? QString::number(time.msec()) : QStringLiteral("%1").arg(time.msec(), 3, 10, QChar('0'));
            break;
        case 'T':
            out += formatDateTime(n == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), dt);
            break;
        case 'A': {
            // The markers mix letters, so the run length n does not measure them; each branch
            // moves i by its marker's own length and skips the common step.
            const QString rest = mask.mid(i).toLower();
            if (rest.startsWith(QLatin1String("am/pm"))) {
                bool upper = mask[i].isUpper();
                QString s = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                out += upper ? s.toUpper() : s;
                i += 5;
                continue;
            }
            if (rest.startsWith(QLatin1String("a/p"))) {
                QString s = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
                out += mask[i].isUpper() ? s.toUpper() : s;
                i += 3;
                continue;
            }
            if (rest.startsWith(QLatin1String("ampm"))) {
                out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                i += 4;
                continue;
            }
            out += QString(n, c);
            break;
        }
        default:
            // Separators are copied as they stand, not taken from the locale.
            out += QString(n, c);
            break;
        }
        i += n;
    }
    return out;
}

// Null gives empty text, and an empty mask selects the type's default form. Boolean, blob and
// string columns ignore the mask; dates that cannot be read come out empty.
QString display(const QVariant& v, ColType type, const QString& mask)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (type) {
    case ColType::Money: {
        Currency c = Currency::fromVariant(v);
        return mask.isEmpty() ? money(c) : formatCurrency(mask, c);
    }
    case ColType::Float:
        return mask.isEmpty() ? br().toString(v.toDouble(), 'f', 2) : formatFloat(mask, v.toDouble());
    case ColType::Integer:
        return mask.isEmpty() ? QString::number(v.toLongLong()) : formatInteger(mask, v.toLongLong());
    case ColType::Date: {
        QDateTime dt = DateCodec::fromVariant(v);
        return mask.isEmpty() ? DateCodec::toBr(dt) : formatDateTime(mask, dt);
    }
    case ColType::DateTime: {
        QDateTime dt = DateCodec::fromVariant(v);
        if (!mask.isEmpty())
            return formatDateTime(mask, dt);
        // Midnight is taken as no time of day. This mask is read by Qt, where MM is the month and
        // mm the minutes, not by formatDateTime.
        return dt.time() == QTime(0, 0) ? DateCodec::toBr(dt) : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case ColType::Boolean:
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case ColType::Blob:
        return QStringLiteral("(imagem)");
    case ColType::String:
        return v.toString();
    }
    return v.toString();
}

} // namespace Formats
