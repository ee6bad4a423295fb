/*
 * Translates between bytes and Unicode with one 32-entry table, read by index when decoding and
 * searched when encoding, while other byte values equal their code point.
 */
#include "base/Cp1252.h"

#include <QList>

namespace Cp1252 {

namespace {

// 0x80–0x9F; 0 where the code page defines nothing
constexpr char16_t Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QString decodificar(const QByteArray& bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = QChar(char16_t(b >= 0x80 && b <= 0x9F && Alto[b - 0x80] != 0 ? Alto[b - 0x80] : b));
    }
    return s;
}

int byteDe(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        // Undefined slots hold 0, which c cannot be here, since codes below 0x80 have already
        // returned. U+20AC matches slot 0 and gives 0x80.
        if (Alto[i] == c)
            return 0x80 + i;
        if (Alto[i] == 0 && c == char32_t(0x80 + i))
            return int(c);
    }
    return -1;
}

QByteArray codificar(const QString& text)
{
    // Composing first lets e plus a combining acute fit the single byte 0xE9; apart, the accent
    // would come out as a question mark.
    const QString nfc = text.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(nfc.size());
    for (const uint c : nfc.toUcs4()) {
        const int b = byteDe(c);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

} // namespace Cp1252
