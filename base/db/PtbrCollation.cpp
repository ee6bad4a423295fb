#include "base/db/PtbrCollation.h"

#include "base/db/Utf8.h"

#include <QChar>
#include <QString>
#include <array>
#include <sqlite3.h>

namespace PtbrCollation {

namespace {

// Primary weight: the base letter, case-folded; secondary: the accent.
struct Weights {
    char32_t primary;
    char32_t secondary;
    char32_t folded;
};

constexpr char32_t TableSize = 0x250;

const std::array<Weights, TableSize>& table()
{
    static const std::array<Weights, TableSize> t = [] {
        std::array<Weights, TableSize> w{};
        for (char32_t cp = 0; cp < TableSize; ++cp) {
            char32_t folded = QChar::toCaseFolded(cp);
            char32_t base = folded;
            char32_t accent = 0;
            QString dec = QChar::decomposition(cp);
            if (QChar::decompositionTag(cp) == QChar::Canonical && !dec.isEmpty()) {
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
    return t;
}

inline Weights weights(char32_t cp)
{
    if (cp < TableSize)
        return table()[cp];
    char32_t f = QChar::toCaseFolded(cp);
    return {f, 0, f};
}

} // namespace

char32_t fold(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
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
        if (ca < 0x80 && cb < 0x80) {
            ++pa; ++pb;
            if (ca >= 'A' && ca <= 'Z') ca += 32;
            if (cb >= 'A' && cb <= 'Z') cb += 32;
            if (ca != cb)
                return ca < cb ? -1 : 1;
            continue;
        }
        Weights wa = weights(utf8::next(pa, ea));
        Weights wb = weights(utf8::next(pb, eb));
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (secondary == 0 && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return secondary;
}

static int collate(void*, int lenA, const void* a, int lenB, const void* b)
{
    return compare(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

void registerOn(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "PTBR", SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace PtbrCollation
