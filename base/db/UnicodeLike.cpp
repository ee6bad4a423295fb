/*
 * Replaces SQLite's LIKE on a connection with one that compares folded code points. A pattern is
 * parsed into folded characters and wildcard marks, while the text is decoded and folded as it is
 * read, so no folded copy of it is made. Matching then takes one of two ways: a plain search for
 * "%text%", or a general walk that goes back to the last '%' on a mismatch. The SQL function
 * stores the parsed pattern with the statement, so a scan over many rows need not parse a constant
 * pattern again.
 */
#include "base/db/UnicodeLike.h"

#include "base/db/PtbrCollation.h"
#include "base/db/Utf8.h"

#include <bitset>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace UnicodeLike {

namespace {

// Needs p < e, since it reads a byte before any test. Pattern items are folded by
// PtbrCollation::fold even when they are ASCII, so this shortcut must give the same result as that
// fold for A to Z and for the other ASCII characters.
inline char32_t foldAt(const unsigned char*& p, const unsigned char* e)
{
    unsigned char c = *p;
    if (c < 0x80) {
        ++p;
        return (c >= 'A' && c <= 'Z') ? char32_t(c + 32) : char32_t(c);
    }
    return PtbrCollation::fold(utf8::next(p, e));
}

// Whether some letter beyond ASCII folds to this ASCII one (the Kelvin sign to k).
bool foldsFromBeyondAscii(char32_t ascii)
{
    // Built on the first call by folding every code point from 0x80 to 0xFFFF, then reused. The
    // argument must be below 128, because bitset::test throws beyond its size.
    static const std::bitset<128> targets = [] {
        std::bitset<128> b;
        for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
            char32_t f = PtbrCollation::fold(cp);
            if (f < 0x80)
                b.set(f);
        }
        return b;
    }();
    return targets.test(ascii);
}

// A pattern read once: folded characters, '_' and '%' (runs of '%' as one).
struct Pattern {
    // Both marks lie far above 0x10FFFF, the last Unicode code point, so they cannot be mistaken
    // for a decoded character. An escaped '%' is stored as the plain character 0x25 and stays
    // distinct from Star.
    enum Kind : char32_t { Any = 0xFFFFFFFE, Star = 0xFFFFFFFF };
    std::string source;
    char32_t escape = 0;
    std::vector<char32_t> items;
    // "%text%" without other wildcards: a search for the folded text
    bool contains = false;
    std::u32string needle;

    Pattern(const char* pattern, int len, char32_t esc) : source(pattern, size_t(len)), escape(esc)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(pattern);
        const auto* e = p + len;
        // With '!' as escape, "A!%_%%" becomes a, '%', Any, Star. An escape character at the very
        // end has nothing to escape and is kept as a literal.
        while (p < e) {
            char32_t pc = utf8::next(p, e);
            if (pc == '%') {
                if (items.empty() || items.back() != Star)
                    items.push_back(Star);
                continue;
            }
            if (escape && pc == escape && p < e) {
                items.push_back(PtbrCollation::fold(utf8::next(p, e)));
                continue;
            }
            items.push_back(pc == '_' ? char32_t(Any) : PtbrCollation::fold(pc));
        }
        // Three items are the least that can hold a Star at each end and some text between, so the
        // needle is not empty when contains is true. "%a_b%" fails the loop and takes the general
        // walk; its half-filled needle is then not read.
        if (items.size() >= 3 && items.front() == Star && items.back() == Star) {
            contains = true;
            for (size_t i = 1; i + 1 < items.size(); ++i) {
                if (items[i] == Any || items[i] == Star) {
                    contains = false;
                    break;
                }
                needle.push_back(items[i]);
            }
        }
    }

    bool matches(const char* text, int textLen) const
    {
        const auto* t = reinterpret_cast<const unsigned char*>(text);
        const auto* te = t + textLen;
        if (contains)
            return search(t, te);
        const char32_t* p = items.data();
        const char32_t* pe = p + items.size();
        const char32_t* starP = nullptr;
        const unsigned char* starT = nullptr;
        // Only the latest '%' needs a retry point. For "a%b" on "axbb", b first matches the third
        // character, text is left over, so the '%' takes one more and b matches the last. An
        // exhausted pattern with text remaining falls through to the same retry.
        while (t < te) {
            if (p < pe) {
                if (*p == Star) {
                    ++p;
                    if (p == pe)
                        return true;
                    starP = p;
                    starT = t;
                    continue;
                }
                const unsigned char* tsave = t;
                char32_t tc = foldAt(t, te);
                if (*p == Any || *p == tc) {
                    ++p;
                    continue;
                }
                t = tsave;
            }
            if (!starP)
                return false;
            // let the last % swallow one more character
            p = starP;
            // Steps over a whole code point, so the retry does not start in the middle of a
            // multi-byte character.
            utf8::next(starT, te);
            t = starT;
        }
        // Text is used up; a remaining '%' matches nothing, so "abc%" accepts "abc", while a
        // remaining letter or '_' refuses.
        while (p < pe && *p == Star)
            ++p;
        return p == pe;
    }

    // the folded needle somewhere in the text
    bool search(const unsigned char* t, const unsigned char* te) const
    {
        const char32_t first = needle.front();
        const size_t n = needle.size();
        // The byte scan would miss a match begun by a multi-byte character that folds to the same
        // ASCII letter, so such needles take the slower decoding loop below.
        if (first < 0x80 && !foldsFromBeyondAscii(first)) {
            // only an ASCII byte can begin a match, and it begins a character
            const unsigned char lower = static_cast<unsigned char>(first);
            const bool letter = lower >= 'a' && lower <= 'z';
            for (; t < te; ++t) {
                const unsigned char b = *t;
                // Setting bit 0x20 lowers an ASCII capital (0x41 becomes 0x61). It is done for
                // letters only, since it would also merge unrelated signs such as '@' and '`'.
                if (letter ? (b | 0x20) != lower : b != lower)
                    continue;
                const unsigned char* u = t + 1;
                size_t i = 1;
                while (i < n && u < te && foldAt(u, te) == needle[i])
                    ++i;
                if (i == n)
                    return true;
                if (u >= te)
                    return false;   // the rest of the text is shorter than the needle
            }
            return false;
        }
        while (t < te) {
            // foldAt has already moved t past the first character, so the comparison of the rest
            // begins at t, and a failed try resumes there too.
            if (foldAt(t, te) != first)
                continue;
            const unsigned char* u = t;
            size_t i = 1;
            while (i < n && u < te && foldAt(u, te) == needle[i])
                ++i;
            if (i == n)
                return true;
            if (u >= te && i < n)
                return false;   // the rest of the text is shorter than the needle
        }
        return false;
    }
};

void freePattern(void* p)
{
    delete static_cast<Pattern*>(p);
}

} // namespace

bool match(const char* pattern, int patLen, const char* text, int textLen, char32_t escape)
{
    return Pattern(pattern, patLen, escape).matches(text, textLen);
}

static void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // like(pattern, text [, escape])
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    const auto* pat = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int patLen = sqlite3_value_bytes(argv[0]);
    const auto* txt = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    int txtLen = sqlite3_value_bytes(argv[1]);
    char32_t esc = 0;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const auto* e = sqlite3_value_text(argv[2]);
        int elen = sqlite3_value_bytes(argv[2]);
        const unsigned char* ep = e;
        if (elen > 0)
            esc = utf8::next(ep, e + elen);
        // More than one character is an error. An empty escape text leaves ep at the start and
        // passes as no escape, as a NULL one does.
        if (ep != e + elen) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // the pattern is read once per statement while it stays the same
    const auto* cached = static_cast<const Pattern*>(sqlite3_get_auxdata(ctx, 0));
    // Bytes and escape are compared again because the stored pattern may belong to an earlier
    // value of the argument.
    if (cached && cached->escape == esc && cached->source.size() == size_t(patLen) &&
        cached->source.compare(0, std::string::npos, pat, size_t(patLen)) == 0) {
        sqlite3_result_int(ctx, cached->matches(txt, txtLen) ? 1 : 0);
        return;
    }
    auto* fresh = new Pattern(pat, patLen, esc);
    // The match runs before the handover below, after which fresh may already be freed and must
    // not be used.
    sqlite3_result_int(ctx, fresh->matches(txt, txtLen) ? 1 : 0);
    // SQLite keeps it while the pattern is a constant, else frees it (maybe at once)
    sqlite3_set_auxdata(ctx, 0, fresh, freePattern);
}

void registerOn(sqlite3* db)
{
    // SQLite turns "x LIKE y" into like(y, x), hence the pattern as first argument; the ESCAPE
    // form calls the three-argument one, so both are registered.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
}

} // namespace UnicodeLike
