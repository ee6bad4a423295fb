#pragma once
// Shared by the forms: the read-only yellow boxes of totals and of fields the user may not
// type in (background RGB 255,255,225, the original's 14811135). Use it, do not repeat it.

#include <QColor>

class QLineEdit;

namespace CaixaTotal {

// the yellow background of a read-only box
QColor fundo();

// A total box: read-only, out of the focus chain, right-aligned, on the yellow background.
void estilo(QLineEdit* caixa);

// A total box of an amount: room for the largest amount the program keeps, whole and with
// its sign ("-R$ 99.999.999.999,99"), in the box's font. Marked with the property `caixaValor`.
void valor(QLineEdit* caixa);

// The widest text of an amount a total box shows.
QString maiorValor();

// The yellow background and the text in `texto`, through the box's palette (the totals whose
// colour follows their sign).
void pinta(QLineEdit* caixa, const QColor& texto);

} // namespace CaixaTotal
