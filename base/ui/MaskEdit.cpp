/*
 * A line edit whose masked text is read and written with spaces at the positions not typed, while
 * the control shows underscores there. literals tells fixed characters from typed ones, and
 * editText, emptyText and setEditText rely on its positions matching those shown. Without a mask
 * it acts as a plain line edit.
 */
#include "base/ui/MaskEdit.h"

namespace {
const QChar Blank = QLatin1Char('_');

bool isMaskChar(QChar c)
{
    static const QString meta = QStringLiteral("AaNnXx90DdHhBb#");
    return meta.contains(c);
}
} // namespace

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskEdit::setMask(const QString& mask)
{
    mask_ = mask;
    // The part after the semicolon sets the blank character: "99/99" is installed as "99/99;_".
    setInputMask(mask.isEmpty() ? QString() : mask + QLatin1Char(';') + Blank);
}

QList<bool> MaskEdit::literals() const
{
    QList<bool> lit;
    for (int i = 0; i < mask_.size(); ++i) {
        QChar c = mask_[i];
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!') ||
            c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;   // modifiers take no position
        // An escaped character is one fixed position: "\A9" gives true, false.
        if (c == QLatin1Char('\\') && i + 1 < mask_.size()) {
            ++i;
            lit << true;
            continue;
        }
        lit << !isMaskChar(c);
    }
    return lit;
}

QString MaskEdit::editText() const
{
    if (mask_.isEmpty())
        return text();
    // displayText keeps the blanks that text() drops, so "12" typed into "99/99" reads "12/  ".
    const QString shown = displayText();
    const QList<bool> lit = literals();
    QString out;
    out.reserve(lit.size());
    for (int i = 0; i < lit.size(); ++i) {
        QChar c = i < shown.size() ? shown[i] : Blank;
        out += (!lit[i] && c == Blank) ? QChar(QLatin1Char(' ')) : c;
    }
    return out;
}

QString MaskEdit::emptyText() const
{
    if (mask_.isEmpty())
        return QString();
    QString out;
    const QList<bool> lit = literals();
    int pos = 0;
    for (int i = 0; i < mask_.size(); ++i) {
        QChar c = mask_[i];
        if (QStringLiteral("<>![]{}").contains(c))
            continue;
        if (c == QLatin1Char('\\') && i + 1 < mask_.size())
            c = mask_[++i];
        // pos advances only for characters that take a position, so the skips above must match
        // those in literals.
        out += lit[pos++] ? c : QChar(QLatin1Char(' '));
    }
    return out;
}

void MaskEdit::setEditText(const QString& text)
{
    if (mask_.isEmpty()) {
        setText(text);
        return;
    }
    // blanks of the text are positions not typed
    QString t = text;
    const QList<bool> lit = literals();
    // Fixed spaces of the mask are left alone; with "99/99", "12/  " becomes "12/__".
    for (int i = 0; i < t.size() && i < lit.size(); ++i)
        if (!lit[i] && t[i] == QLatin1Char(' '))
            t[i] = Blank;
    setText(t);
}
