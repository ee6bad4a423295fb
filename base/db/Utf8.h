#pragma once
// Small UTF-8 helpers shared by the collation and LIKE.

#include <cstdint>

namespace utf8 {

// Decodes one code point at p (end excluded) and advances p; invalid bytes
// read as themselves (Latin-1), so nothing is ever skipped.
inline char32_t next(const unsigned char*& p, const unsigned char* end)
{
    unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    if (extra == 0 || end - p < extra)
        return c;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

} // namespace utf8
