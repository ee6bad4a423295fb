/*
 * Orders texts by base letters first and by accents only when the letters tie, with case ignored.
 * compare() does this directly on UTF-8 and is what SQLite calls through collate(); sortKey()
 * turns a UTF-16 text into bytes that sort the same way. Both draw on one weight table and one
 * ASCII map, but each has its own comparison steps: a change to those in one must be made in the
 * other, or keys and database would sort differently.
 */
#include "base/db/PtbrCollation.h"

#include "base/db/Utf8.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstring>
#include <sqlite3.h>

namespace PtbrCollation {

namespace {

// Primary weight: the base letter, case-folded; secondary: the accent.
struct Weights {
    char32_t primary;
    char32_t secondary;
    char32_t folded;
};

// Code points from 0x250 up are case-folded but get no accent weight, so there an accented letter
// counts as a letter of its own.
constexpr char32_t TableSize = 0x250;

// built at load time, so that a look-up needs no guard
const std::array<Weights, TableSize> weightTable = [] {
        std::array<Weights, TableSize> w{};
        for (char32_t cp = 0; cp < TableSize; ++cp) {
            char32_t folded = QChar::toCaseFolded(cp);
            char32_t base = folded;
            char32_t accent = 0;
            QString dec = QChar::decomposition(cp);
            if (QChar::decompositionTag(cp) == QChar::Canonical && !dec.isEmpty()) {
                // 'Ç' decomposes to 'C' and U+0327, giving base 'c' and accent 0x327, while folded
                // stays 'ç'.
                base = QChar::toCaseFolded(char32_t(dec.at(0).unicode()));
                accent = dec.size() > 1 ? char32_t(dec.at(1).unicode()) : 0;
            }
            // letters without a decomposition that sort with a base letter
            if (folded == U'ß') { base = U's'; accent = 1; }
            if (folded == U'æ') { base = U'a'; accent = 2; }
            if (folded == U'ø') { base = U'o'; accent = 0x338; }
            w[cp] = {base, accent, folded};
        }
        return w;
}();

inline Weights weights(char32_t cp)
{
    if (cp < TableSize)
        return weightTable[cp];
    char32_t f = QChar::toCaseFolded(cp);
    return {f, 0, f};
}

// ASCII lower-casing of A-Z by table
struct AsciiLower {
    unsigned char map[128];
    constexpr AsciiLower() : map()
    {
        for (int i = 0; i < 128; ++i)
            map[i] = (i >= 'A' && i <= 'Z') ? static_cast<unsigned char>(i + 32) : static_cast<unsigned char>(i);
    }
};
constexpr AsciiLower asciiLower;

inline bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

char32_t fold(char32_t cp)
{
    if (cp < 0x80)
        return asciiLower.map[cp];
    return weights(cp).folded;
}

int compare(const char* a, int lenA, const char* b, int lenB)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    const auto* ea = pa + lenA;
    const auto* eb = pb + lenB;
    int secondary = 0;
    while (pa < ea && pb < eb) {
        unsigned char ca = *pa, cb = *pb;
        // ASCII characters carry no accent weight, so this path can skip the secondary; it must
        // give the order that weights() would.
        if (ca < 0x80 && cb < 0x80) {
            ++pa; ++pb;
            ca = asciiLower.map[ca];
            cb = asciiLower.map[cb];
            if (ca != cb)
                return ca < cb ? -1 : 1;
            continue;
        }
        Weights wa = weights(utf8::next(pa, ea));
        Weights wb = weights(utf8::next(pb, eb));
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        // Only the first accent difference counts, and it waits until the primaries are compared
        // to the end: "avô" comes before "avoz" although ô outweighs o.
        if (secondary == 0 && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return secondary;
}

namespace {
// two bytes for a weight of the basic plane, 0xFFFF and three bytes above it,
// so that the bytes order as the weights
inline void putWeight(std::string& key, char32_t w)
{
    // 0xFFFF itself takes the long form, since its two bytes are the mark that opens that form.
    if (w < 0xFFFF) {
        key.push_back(char(w >> 8));
        key.push_back(char(w & 0xFF));
        return;
    }
    key.push_back(char(0xFF));
    key.push_back(char(0xFF));
    key.push_back(char((w >> 16) & 0xFF));
    key.push_back(char((w >> 8) & 0xFF));
    key.push_back(char(w & 0xFF));
}

template <class F>
inline void forEachWeight(QStringView text, F f)
{
    const char16_t* p = text.utf16();
    const char16_t* e = p + text.size();
    while (p < e) {
        char32_t cp = *p++;
        if (cp < 0x80) {
            f(Weights{asciiLower.map[cp], 0, 0});
            continue;
        }
        if (QChar::isHighSurrogate(cp) && p < e && QChar::isLowSurrogate(*p))
            cp = QChar::surrogateToUcs4(char16_t(cp), *p++);
        else if (QChar::isSurrogate(cp))
            cp = 0xFFFD;   // as the UTF-8 form of the text reads it
        f(weights(cp));
    }
}
} // namespace

void sortKey(QStringView text, std::string& key)
{
    // primaries, an end mark, then the accents up to the last one
    key.clear();
    key.reserve(size_t(text.size()) * 2 + 2);
    size_t chars = 0, lastAccent = 0;
    forEachWeight(text, [&](const Weights& w) {
        // The +1 keeps 0 free for the end mark, which then sorts below every letter: "a" gives 00
        // 62 00 00 and "ab" gives 00 62 00 63 00 00.
        putWeight(key, w.primary + 1);
        ++chars;
        if (w.secondary != 0)
            lastAccent = chars;
    });
    putWeight(key, 0);
    if (lastAccent == 0)
        return;
    size_t i = 0;
    // Trailing zero accents are left out, as a key that ends early sorts first anyway: "áa" adds
    // just 03 02 after the end mark, "áá" adds 03 02 03 02.
    forEachWeight(text, [&](const Weights& w) {
        if (i++ < lastAccent)
            putWeight(key, w.secondary + 1);
    });
}

static int collate(void*, int lenA, const void* a, int lenB, const void* b)
{
    return compare(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

void registerOn(sqlite3* db)
{
    // SQLite keeps collations per connection, so each connection whose SQL names PTBR needs this
    // call first.
    sqlite3_create_collation_v2(db, "PTBR", SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace PtbrCollation
