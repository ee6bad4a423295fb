#include "base/db/UnicodeLike.h"

#include "base/db/PtbrCollation.h"
#include "base/db/Utf8.h"

#include <sqlite3.h>

namespace UnicodeLike {

bool match(const char* pattern, int patLen, const char* text, int textLen, char32_t escape)
{
    using P = const unsigned char*;
    P p = reinterpret_cast<P>(pattern), pe = p + patLen;
    P t = reinterpret_cast<P>(text), te = t + textLen;
    P starP = nullptr, starT = nullptr;
    while (t < te) {
        if (p < pe) {
            P save = p;
            char32_t pc = utf8::next(p, pe);
            if (pc == '%' ) {
                while (p < pe && *p == '%') ++p;
                if (p == pe)
                    return true;
                starP = p;
                starT = t;
                continue;
            }
            bool literal = false;
            if (escape && pc == escape && p < pe) {
                pc = utf8::next(p, pe);
                literal = true;
            }
            P tsave = t;
            char32_t tc = utf8::next(t, te);
            if ((!literal && pc == '_') || PtbrCollation::fold(pc) == PtbrCollation::fold(tc))
                continue;
            t = tsave;
            p = save;
        }
        if (!starP)
            return false;
        // let the last % swallow one more character
        p = starP;
        utf8::next(starT, te);
        t = starT;
    }
    while (p < pe && *p == '%') ++p;
    return p == pe;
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
        if (ep != e + elen) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    sqlite3_result_int(ctx, match(pat, patLen, txt, txtLen, esc) ? 1 : 0);
}

void registerOn(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
}

} // namespace UnicodeLike
