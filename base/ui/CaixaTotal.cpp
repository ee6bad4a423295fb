/*
 * Styles the read-only total boxes, through a style sheet in estilo() and through the palette in
 * pinta().
 */
#include "base/ui/CaixaTotal.h"

#include <QLineEdit>
#include <QPalette>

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
    // The same colour as fundo(), written out again as text; change both together.
    caixa->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 225); }"));
}

void pinta(QLineEdit* caixa, const QColor& texto)
{
    QPalette p = caixa->palette();
    p.setColor(QPalette::Base, fundo());
    p.setColor(QPalette::Text, texto);
    caixa->setPalette(p);
}

} // namespace CaixaTotal
