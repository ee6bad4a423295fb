#pragma once
// Windows-1252, the code page of older files on Windows: its own table for
// 0x80–0x9F (not Latin-1's control characters). Shared by every reader and
// writer of such files.

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// Every byte becomes one character; the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are kept as U+0081… as Windows does.
QString decodificar(const QByteArray& bytes);

// One byte per character (the text is put in NFC first); a character the
// code page lacks becomes "?".
QByteArray codificar(const QString& text);

// The byte of one character, or -1 when the code page lacks it.
int byteDe(char32_t c);

} // namespace Cp1252
