#include "base/Formats.h"

#include "base/DateCodec.h"
#include "base/db/MemTable.h"

#include <QRegularExpression>
#include <cmath>

namespace Formats {

const QLocale& br()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

QString number2(Currency v)
{
    // two decimals, half away from zero, on the exact value
    int64_t raw = v.raw();
    int64_t cents = (raw >= 0 ? raw + 50 : raw - 50) / 100;
    int64_t a = cents < 0 ? -cents : cents;
    QString intPart = br().toString(qlonglong(a / 100));
    return QStringLiteral("%1%2,%3").arg(cents < 0 ? "-" : "").arg(intPart).arg(a % 100, 2, 10, QChar('0'));
}

QString money(Currency v)
{
    QString n = number2(v);
    if (n.startsWith('-'))
        return QStringLiteral("-R$ ") + n.mid(1);
    return QStringLiteral("R$ ") + n;
}

namespace {

struct Section {
    QString prefix, suffix;
    int minInt = 0;
    int minFrac = 0, maxFrac = 0;
    bool thousands = false;
    bool percent = false;
    bool hasDigits = false;
};

Section parseSection(const QString& s)
{
    Section sec;
    bool inDigits = false, afterDigits = false, inFrac = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == '\'' || c == '"') {
            qsizetype j = s.indexOf(c, i + 1);
            if (j < 0) j = s.size();
            QString lit = s.mid(i + 1, j - i - 1);
            (afterDigits || inDigits ? sec.suffix : sec.prefix) += lit;
            if (inDigits) { afterDigits = true; inDigits = false; }
            i = j;
            continue;
        }
        if ((c == '0' || c == '#' || c == ',' || c == '.') && !afterDigits) {
            inDigits = true;
            sec.hasDigits = true;
            if (c == ',') sec.thousands = true;
            else if (c == '.') inFrac = true;
            else if (inFrac) { sec.maxFrac++; if (c == '0') sec.minFrac = sec.maxFrac; }
            else if (c == '0') sec.minInt++;
            continue;
        }
        if (c == '%') sec.percent = true;
        if (inDigits) { afterDigits = true; inDigits = false; }
        (afterDigits ? sec.suffix : sec.prefix) += c;
    }
    return sec;
}

QString renderNumber(const Section& sec, double v)
{
    if (sec.percent) v *= 100;
    double scale = std::pow(10.0, sec.maxFrac);
    double rounded = std::round(std::fabs(v) * scale) / scale;
    QString digits = QString::number(rounded, 'f', sec.maxFrac);
    QString intPart = digits, frac;
    qsizetype dot = digits.indexOf('.');
    if (dot >= 0) { intPart = digits.left(dot); frac = digits.mid(dot + 1); }
    while (frac.size() > sec.minFrac && frac.endsWith('0')) frac.chop(1);
    if (intPart == QLatin1String("0") && sec.minInt == 0) intPart.clear();
    while (intPart.size() < sec.minInt) intPart.prepend('0');
    if (sec.thousands) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, '.');
    }
    QString out = intPart;
    if (!frac.isEmpty()) out += ',' + frac;
    if (out.isEmpty()) out = QStringLiteral("0");
    return out;
}

} // namespace

QString formatFloat(const QString& mask, double v)
{
    QStringList sections;
    {
        QString cur;
        QChar quote;
        for (QChar c : mask) {
            if (!quote.isNull()) { cur += c; if (c == quote) quote = QChar(); continue; }
            if (c == '\'' || c == '"') { quote = c; cur += c; continue; }
            if (c == ';') { sections << cur; cur.clear(); continue; }
            cur += c;
        }
        sections << cur;
    }
    QString secText = sections[0];
    bool negSection = false;
    if (v < 0 && sections.size() > 1 && !sections[1].isEmpty()) { secText = sections[1]; negSection = true; }
    else if (v == 0 && sections.size() > 2 && !sections[2].isEmpty()) secText = sections[2];
    Section sec = parseSection(secText);
    if (!sec.hasDigits)
        return sec.prefix + sec.suffix;
    QString body = renderNumber(sec, v);
    bool showMinus = v < 0 && !negSection && body.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (showMinus ? QStringLiteral("-") : QString()) + sec.prefix + body + sec.suffix;
}

QString formatCurrency(const QString& mask, Currency v)
{
    return formatFloat(mask, v.toDouble());
}

QString formatDateTime(const QString& mask, const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    QString out;
    const QLocale& l = br();
    for (qsizetype i = 0; i < mask.size();) {
        QChar c = mask[i];
        if (c == '\'' || c == '"') {
            qsizetype j = mask.indexOf(c, i + 1);
            if (j < 0) j = mask.size();
            out += mask.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < mask.size() && mask[i + n].toLower() == c.toLower()) ++n;
        QChar lc = c.toLower();
        if (lc == 'd') {
            if (n == 1) out += QString::number(dt.date().day());
            else if (n == 2) out += QStringLiteral("%1").arg(dt.date().day(), 2, 10, QChar('0'));
            else if (n == 3) out += l.dayName(dt.date().dayOfWeek(), QLocale::ShortFormat);
            else out += l.dayName(dt.date().dayOfWeek(), QLocale::LongFormat);
        } else if (lc == 'm') {
            if (n == 1) out += QString::number(dt.date().month());
            else if (n == 2) out += QStringLiteral("%1").arg(dt.date().month(), 2, 10, QChar('0'));
            else if (n == 3) out += l.monthName(dt.date().month(), QLocale::ShortFormat);
            else out += l.monthName(dt.date().month(), QLocale::LongFormat);
        } else if (lc == 'y') {
            out += n <= 2 ? QStringLiteral("%1").arg(dt.date().year() % 100, 2, 10, QChar('0'))
                          : QString::number(dt.date().year());
        } else if (lc == 'h') {
            out += n == 1 ? QString::number(dt.time().hour()) : QStringLiteral("%1").arg(dt.time().hour(), 2, 10, QChar('0'));
        } else if (lc == 'n') {
            out += n == 1 ? QString::number(dt.time().minute()) : QStringLiteral("%1").arg(dt.time().minute(), 2, 10, QChar('0'));
        } else if (lc == 's') {
            out += n == 1 ? QString::number(dt.time().second()) : QStringLiteral("%1").arg(dt.time().second(), 2, 10, QChar('0'));
        } else if (c == '/') {
            out += '/';
        } else {
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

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
        return mask.isEmpty() ? QString::number(v.toLongLong()) : formatFloat(mask, v.toDouble());
    case ColType::Date: {
        QDateTime dt = DateCodec::fromVariant(v);
        return mask.isEmpty() ? DateCodec::toBr(dt) : formatDateTime(mask, dt);
    }
    case ColType::DateTime: {
        QDateTime dt = DateCodec::fromVariant(v);
        if (!mask.isEmpty())
            return formatDateTime(mask, dt);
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
