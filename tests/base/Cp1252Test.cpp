/*
 * Checks the Windows-1252 conversion both ways: bytes that decode to a text and encode back
 * unchanged, then texts that encode only with a loss.
 */
#include "base/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, BytesOfTheHighRangeAreTheirWindowsCharacters)
{
    const struct {
        QByteArray bytes;
        QString text;
    } casos[] = {
        {"\x80", QStringLiteral("€")},
        {"\x96", QStringLiteral("–")},
        {"\x93\x94", QStringLiteral("“”")},
        {"Jo\xe3o", QStringLiteral("João")},
        {"\x81\x9d", QString(QChar(0x81)) + QChar(0x9D)},   // undefined: kept
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Cp1252::decodificar(c.bytes), c.text);
        EXPECT_EQ(Cp1252::codificar(c.text), c.bytes);
    }
}

TEST(Cp1252, TextIsComposedFirstAndAMissingCharacterIsAQuestionMark)
{
    // "ã" as a followed by a combining tilde
    EXPECT_EQ(Cp1252::codificar(QStringLiteral("Sa\u0303o")), QByteArray("S\xe3o"));
    // Only ó and d exist in the code page. The expected literal is split after \xf3 because the d
    // would otherwise be read as another hex digit.
    EXPECT_EQ(Cp1252::codificar(QStringLiteral("Łódź ✓")), QByteArray("?\xf3" "d? ?"));
    // The emoji takes two UTF-16 units in a QString, yet gives one question mark.
    EXPECT_EQ(Cp1252::codificar(QStringLiteral("😀")), QByteArray("?"));
}
