/*
 * Styles line edits as read-only total boxes and widens them until the longest amount fits. The
 * background colour stands both in fundo() and in the style sheet of estilo(), so the two must
 * change together.
 */
#include "base/ui/CaixaTotal.h"

#include "base/Currency.h"
#include "base/Formats.h"

#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

namespace CaixaTotal {

QColor fundo()
{
    return QColor(255, 255, 225);
}

void estilo(QLineEdit* caixa)
{
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caixa->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 225); }"));
}

QString maiorValor()
{
    // Negative, so that the minus sign counts in the width.
    return Formats::money(Currency::fromRaw(-(Currency::StoredLimit - 100)));
}

void valor(QLineEdit* caixa)
{
    // Applied before measuring, since a style sheet changes the style that answers the size
    // queries below.
    estilo(caixa);
    caixa->setProperty("caixaValor", true);
    // the text's width, the line edit's own margins (2 px a side) and its frame
    QStyleOptionFrame o;
    o.initFrom(caixa);
    o.lineWidth = caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, caixa);
    const QMargins m = caixa->textMargins();
    const int texto = caixa->fontMetrics().horizontalAdvance(maiorValor()) + 4 + m.left() + m.right();
    const QSize caixaPara = caixa->style()->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(texto, caixa->fontMetrics().height()), caixa);
    // A floor under the style's own answer: a text of 150 with a frame of 1 needs at least 154.
    const int largura = qMax(caixaPara.width(), texto + 2 * o.lineWidth + 2);
    // Limits are only raised, so a box with more room keeps it.
    if (caixa->minimumWidth() < largura)
        caixa->setMinimumWidth(largura);
    if (caixa->maximumWidth() < largura)
        caixa->setMaximumWidth(largura);
}

void pinta(QLineEdit* caixa, const QColor& texto)
{
    QPalette p = caixa->palette();
    p.setColor(QPalette::Base, fundo());
    p.setColor(QPalette::Text, texto);
    caixa->setPalette(p);
}

} // namespace CaixaTotal
