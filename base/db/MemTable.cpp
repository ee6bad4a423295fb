/*
 * Keeps a list in memory column by column, each in a Store that holds numbers, reals, UTF-8 texts
 * in one buffer, or QVariants. Values arrive through setValue(), from an open Query or straight
 * from a running statement, and get() builds a QVariant again on reading. Between a shown row and
 * its cell stand two steps: order_, filled by sort(), gives the row's place, and a uniform store
 * has one cell for all its rows. Sorting rearranges order_ and leaves the cells where they are. A
 * column's type may change after filling, so readers call store() first, which adapts the cells.
 */
#include "base/db/MemTable.h"

#include "base/DateCodec.h"
#include "base/db/DbError.h"
#include "base/db/PtbrCollation.h"
#include "base/db/Query.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace {

constexpr qint64 MsPerDay = 86400000;

// The stored form "yyyy-MM-dd hh:mm:ss" as wall-clock milliseconds (Julian day
// and time of day); every stored date-time reads as a valid one (DateCodec),
// also a time that summer time skips.
template <class Ch>
bool digits(const Ch* p, int n, int& out)
{
    // Ch is char or char16_t. A negative char becomes a large unsigned number and fails the range
    // test as well. out is written only when all n characters are digits.
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned c = unsigned(p[i]);
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + int(c - '0');
    }
    out = v;
    return true;
}

// The Julian day of a Gregorian date from year 1 on (QDate's), none when it does not exist.
std::optional<qint64> julianDay(int y, int m, int d)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > Days[m - 1] + (m == 2 && leap ? 1 : 0))
        return std::nullopt;
    // days from 1970-01-01 (the civil calendar's days from its era)
    const int yy = m <= 2 ? y - 1 : y;
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    // The year is counted from March so that the leap day comes last. With March as month 0, (153
    // * month + 2) / 5 gives the days before each month: 0, 31, 61, 92 and so on.
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make 400 years, 719468 leads from 0000-03-01 to 1970-01-01, and 2440588 is the
    // Julian day of that date. For 1970-01-01 itself era is 4, yoe 369, doy 306 and doe 135080; 4
    // * 146097 + 135080 is 719468, which leaves 2440588.
    return qint64(era) * 146097 + doe - 719468 + 2440588;
}

template <class Ch>
bool storedDate(const Ch* p, qsizetype size, qint64& wall)
{
    // The length is tested first, so the fixed positions read after it lie within the text. Any
    // other form, a date without a time included, is refused and left to the slower conversion.
    if (size != 19 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return false;
    int y, mo, d, h, mi, s;
    if (!(digits(p, 4, y) && digits(p + 5, 2, mo) && digits(p + 8, 2, d) && digits(p + 11, 2, h) &&
          digits(p + 14, 2, mi) && digits(p + 17, 2, s) && h < 24 && mi < 60 && s < 60))
        return false;
    const std::optional<qint64> jd = julianDay(y, mo, d);
    if (!jd)
        return false;
    // The time of day stays below MsPerDay, so wall / MsPerDay gives the day back.
    wall = *jd * MsPerDay + ((h * 60 + mi) * 60 + s) * 1000;
    return true;
}

// The last day a column's stored dates read (rows come in runs of the same day).
struct LastDay {
    // Starts as zero bytes, which no valid date begins with, so the first date is parsed in full.
    char text[10] = {};
    qint64 julian = 0;
};

bool storedDate(const char* p, qsizetype size, qint64& wall, LastDay& last)
{
    // A new day is parsed in full and remembered only when it is valid, so text and julian belong
    // together. The comma expression makes both assignments and yields true.
    if (size != 19 || std::memcmp(p, last.text, 10) != 0)
        return storedDate(p, size, wall) &&
               (std::memcpy(last.text, p, 10), last.julian = wall / MsPerDay, true);
    // The ten characters of the day equal those checked before, so only the separators and the
    // time are read.
    int h, mi, s;
    if (!(p[10] == ' ' && p[13] == ':' && p[16] == ':' && digits(p + 11, 2, h) && digits(p + 14, 2, mi) &&
          digits(p + 17, 2, s) && h < 24 && mi < 60 && s < 60))
        return false;
    wall = last.julian * MsPerDay + ((h * 60 + mi) * 60 + s) * 1000;
    return true;
}

qint64 wallOf(const QDateTime& dt)
{
    // What the clock shows, without zone or offset; fromWall() is the way back.
    return dt.date().toJulianDay() * MsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime fromWall(qint64 wall)
{
    qint64 day = wall / MsPerDay, ms = wall % MsPerDay;
    // Division rounds toward zero, so a negative wall leaves a negative rest: -1 becomes day -1
    // with 86399999 ms.
    if (ms < 0) {
        ms += MsPerDay;
        --day;
    }
    return DateCodec::local(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// A date-time that its wall-clock time gives back as it is (as a stored text reads).
bool plainDate(const QDateTime& dt)
{
    if (dt.timeSpec() != Qt::LocalTime && dt.timeSpec() != Qt::OffsetFromUTC)
        return false;
    // The offset can differ in an hour that is repeated when summer time ends. Such a value, like
    // one in UTC, needs an exact copy beside its number.
    const QDateTime again = DateCodec::local(dt.date(), dt.time());
    return again.timeSpec() == dt.timeSpec() && again.offsetFromUtc() == dt.offsetFromUtc();
}

// The column type a declared SQL type maps to; none when only a value tells.
std::optional<ColType> typeForDecl(const QString& decl)
{
    // The first match wins, so the order of the tests counts: a name with both "INT" and "CHAR" is
    // an integer, as in SQLite's own affinity rules. An expression has no declared type and falls
    // through to the end.
    QString d = decl.toUpper();
    if (d.contains(QLatin1String("MONEY")))
        return ColType::Money;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return ColType::DateTime;
    if (d.contains(QLatin1String("INT")) || d == QLatin1String("BIT"))
        return ColType::Integer;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return ColType::Float;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")))
        return ColType::String;
    if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("IMAGE")))
        return ColType::Blob;
    return std::nullopt;
}

using Store = MemTable::Store;

Store::Kind kindFor(ColType t)
{
    // Money is kept as its raw scaled integer, dates as wall-clock milliseconds and Booleans as 0
    // or 1, so they share one vector. Store::built tells them apart on reading.
    switch (t) {
    case ColType::Integer:
    case ColType::Money:
    case ColType::Date:
    case ColType::DateTime:
    case ColType::Boolean: return Store::Number;
    case ColType::Float: return Store::Real;
    case ColType::String: return Store::Text;
    case ColType::Blob: return Store::Variant;
    }
    return Store::Variant;
}

// The places of the cells: added as nulls, or dropped from the end.
void resizePlaces(Store& s, size_t n)
{
    // The vector of the store's own kind grows with null; those of the other kinds stay empty.
    // exact stays empty until a cell needs it and from then on must be as long as null, because
    // both are read by the same place.
    s.null.resize(n, true);
    switch (s.kind) {
    case Store::Number: s.number.resize(n, 0); break;
    case Store::Real: s.real.resize(n, 0.0); break;
    case Store::Text:
        s.start.resize(n, 0);
        s.length.resize(n, 0);
        break;
    case Store::Variant: s.variant.resize(n); break;
    }
    if (!s.exact.empty())
        s.exact.resize(n);
}

// Where a row's cell is read.
size_t place(const Store& s, size_t row)
{
    return s.uniform ? 0 : row;
}

// Where a value set on a row is written (settle() then keeps it).
size_t slot(const Store& s, size_t row)
{
    // A uniform store has two places: 0 is the cell its rows share, 1 takes the value being set.
    // With at most one row the shared cell can be overwritten, since no other row depends on it.
    return !s.uniform ? row : (s.rows <= 1 ? 0 : 1);
}

bool isNullAt(const Store& s, size_t row)
{
    return s.null[place(s, row)];
}

void clearPlace(Store& s, size_t p)
{
    if (s.kind == Store::Text) {
        // The bytes stay in chars and are only counted as dropped. Length 0 keeps them from being
        // counted a second time.
        s.dropped += s.length[p];
        s.length[p] = 0;
    }
    s.null[p] = true;
    if (s.kind == Store::Variant)
        s.variant[p] = QVariant();
    if (!s.exact.empty())
        s.exact[p] = QVariant();
}

// Every row given a place of its own, holding the cell at place 0.
void spread(Store& s, size_t rows)
{
    s.uniform = false;
    s.null.assign(rows, bool(s.null[0]));
    switch (s.kind) {
    case Store::Number: s.number.assign(rows, s.number[0]); break;
    case Store::Real: s.real.assign(rows, s.real[0]); break;
    case Store::Text:
        // The rows now point at the same bytes; start and length are copied, the characters are
        // not.
        s.start.assign(rows, s.start[0]);
        s.length.assign(rows, s.length[0]);
        break;
    case Store::Variant: s.variant.assign(rows, QVariant(s.variant[0])); break;
    }
    if (!s.exact.empty())
        s.exact.assign(rows, QVariant(s.exact[0]));
    s.rows = rows;
}

bool samePlaces(const Store& s)
{
    if (s.null[0] != s.null[1])
        return false;
    if (s.null[0])
        return true;
    // A value with an exact copy is taken as different without a comparison. That may cost room,
    // but it loses nothing.
    if (!s.exact.empty() && (s.exact[0].isValid() || s.exact[1].isValid()))
        return false;
    switch (s.kind) {
    case Store::Number: return s.number[0] == s.number[1];
    // Compared bit by bit: 0.0 and -0.0 count as different, so a uniform column gives back exactly
    // what was set.
    case Store::Real: return std::memcmp(&s.real[0], &s.real[1], sizeof(double)) == 0;
    case Store::Text:
        // two empty texts may have no buffer at all
        return s.length[0] == s.length[1] &&
               (s.length[0] == 0 ||
                std::memcmp(s.chars.data() + s.start[0], s.chars.data() + s.start[1], size_t(s.length[0])) == 0);
    // QVariants are not compared, so setting a value on one row of several gives each row its own
    // place.
    case Store::Variant: return false;
    }
    return false;
}

// After a value was written at slot(s, row): a uniform column keeps it when it is the
// cell every row holds, else every row gets its place and the row its value.
void settleUniform(Store& s, size_t row)
{
    if (samePlaces(s)) {
        if (s.kind == Store::Text) {
            // The text just written is normally the last one in the buffer and is cut off again.
            // Setting the same text on row after row therefore does not make chars grow.
            if (size_t(s.start[1]) + size_t(s.length[1]) == s.chars.size())
                s.chars.resize(s.start[1]);
            s.length[1] = 0;
        }
        // Leaves place 1 empty for the next value.
        s.null[1] = true;
        return;
    }
    // Taken out before spread(), which rebuilds the vectors and overwrites place 1.
    const bool null = s.null[1];
    const qint64 number = s.kind == Store::Number ? s.number[1] : 0;
    const double real = s.kind == Store::Real ? s.real[1] : 0.0;
    const quint32 start = s.kind == Store::Text ? s.start[1] : 0;
    const qint32 length = s.kind == Store::Text ? s.length[1] : 0;
    const QVariant variant = s.kind == Store::Variant ? s.variant[1] : QVariant();
    const QVariant exact = s.exact.empty() ? QVariant() : s.exact[1];
    // With three rows of 5 and a 7 set on row 1, the places {5, 7} become {5, 5, 5} and then {5,
    // 7, 5}.
    spread(s, s.rows);
    s.null[row] = null;
    switch (s.kind) {
    case Store::Number: s.number[row] = number; break;
    case Store::Real: s.real[row] = real; break;
    case Store::Text:
        s.start[row] = start;
        s.length[row] = length;
        break;
    case Store::Variant: s.variant[row] = variant; break;
    }
    if (!s.exact.empty())
        s.exact[row] = exact;
}

inline void settle(Store& s, size_t row)
{
    // With one row or none the value went to place 0 directly, and nothing is left to settle.
    if (s.uniform && s.rows > 1)
        settleUniform(s, row);
}

// Rows added as nulls, or rows dropped from the end.
void resizeStore(Store& s, size_t n)
{
    if (s.uniform) {
        // A store without rows may still hold the cell of a removed row, which must not show up in
        // the new ones, so it is cleared. If there are rows and their shared cell has a value, the
        // added nulls differ from it and each row needs a place.
        if (n > s.rows) {
            if (s.rows == 0)
                clearPlace(s, 0);
            else if (!s.null[0])
                spread(s, s.rows);
        }
        if (s.uniform) {
            // Dropping rows, or adding nulls to a column of nulls, changes the count alone.
            s.rows = n;
            return;
        }
    }
    resizePlaces(s, n);
    s.rows = n;
}

// Gives back the room the columns grew into.
void shrink(Store& s)
{
    s.null.shrink_to_fit();
    s.number.shrink_to_fit();
    s.real.shrink_to_fit();
    s.chars.shrink_to_fit();
    s.start.shrink_to_fit();
    s.length.shrink_to_fit();
    s.variant.shrink_to_fit();
    s.exact.shrink_to_fit();
}

Store makeStore(ColType t, size_t rows)
{
    Store s;
    s.built = t;
    s.kind = kindFor(t);
    resizePlaces(s, 2);   // the cell of every row and the one being set
    s.rows = rows;
    return s;
}

bool isDate(ColType t)
{
    return t == ColType::Date || t == ColType::DateTime;
}

// Texts no longer read (replaced or removed) are dropped once they outweigh the rest.
void compactTexts(Store& s)
{
    // Waits until the buffer has 2 MiB and at least half of it is dropped, so the cost of copying
    // is spread over many changes.
    if (s.chars.size() < 2 * 1024 * 1024 || 2 * s.dropped < qint64(s.chars.size()))
        return;
    std::vector<char> chars;
    // Rows spread from one shared cell point at the same bytes, and each counts them when it drops
    // them. dropped can therefore exceed the buffer, and min keeps the subtraction from wrapping
    // around.
    chars.reserve(s.chars.size() - size_t(std::min<qint64>(s.dropped, qint64(s.chars.size()))));
    // A null has length 0: it copies nothing but still gets a start within the new buffer.
    for (size_t r = 0; r < s.length.size(); ++r) {
        const quint32 at = quint32(chars.size());
        chars.insert(chars.end(), s.chars.begin() + s.start[r], s.chars.begin() + s.start[r] + s.length[r]);
        s.start[r] = at;
    }
    s.chars = std::move(chars);
    s.dropped = 0;
}

// A column's texts are at most 4 GiB in all (offsets of 32 bits).
void roomForText(const Store& s, qsizetype n)
{
    // Callers test this before they touch the place, so the old text is intact when it throws.
    if (s.chars.size() + size_t(n) > std::numeric_limits<quint32>::max())
        throw DbError(QStringLiteral("Texto longo demais para a lista."));
}

// The UTF-8 bytes at place p, the text that was there dropped.
void putBytes(Store& s, size_t p, const char* bytes, qsizetype n)
{
    roomForText(s, n);
    // The new bytes go to the end even when they would fit where the old ones are, since other
    // rows may share those. bytes must not point into chars, which the insert may move.
    s.dropped += s.length[p];
    s.null[p] = false;
    s.start[p] = quint32(s.chars.size());
    s.length[p] = qint32(n);
    s.chars.insert(s.chars.end(), bytes, bytes + n);
    if (!s.exact.empty())
        s.exact[p] = QVariant();
}

// The UTF-8 bytes of a text with no lone surrogate; -1 for one that has one.
qsizetype utf8Size(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype bytes = 0;
    // One byte up to U+007F, two up to U+07FF, three for the rest of the basic plane and four for
    // a surrogate pair: "ação" gives 1 + 2 + 2 + 1 = 6. A low half without its high half, or a
    // high half without a low one after it, ends the count with -1.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80)
            ++bytes;
        else if (c < 0x800)
            bytes += 2;
        else if ((c & 0xF800) != 0xD800)
            bytes += 3;
        else if (c >= 0xDC00 || i + 1 == n || (p[i + 1] & 0xFC00) != 0xDC00)
            return -1;
        else {
            bytes += 4;
            // The low half is already part of the four bytes.
            ++i;
        }
    }
    return bytes;
}

// A text with no lone surrogate written as UTF-8 at the end of the column's buffer.
void putWholeText(Store& s, size_t p, QStringView text, qsizetype bytes)
{
    roomForText(s, bytes);
    s.dropped += s.length[p];
    s.null[p] = false;
    const size_t at = s.chars.size();
    s.start[p] = quint32(at);
    s.length[p] = qint32(bytes);
    // bytes must be what utf8Size() gave for this text, because the loop writes through a raw
    // pointer and does not test the room.
    s.chars.resize(at + size_t(bytes));
    unsigned char* o = reinterpret_cast<unsigned char*>(s.chars.data() + at);
    const char16_t* u = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = u[i];
        if (c < 0x80) {
            *o++ = (unsigned char)c;
        } else if (c < 0x800) {
            *o++ = (unsigned char)(0xC0 | (c >> 6));
            *o++ = (unsigned char)(0x80 | (c & 0x3F));
        } else if ((c & 0xF800) != 0xD800) {
            *o++ = (unsigned char)(0xE0 | (c >> 12));
            *o++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            *o++ = (unsigned char)(0x80 | (c & 0x3F));
        } else {
            // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            const char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (char32_t(u[++i]) - 0xDC00);
            *o++ = (unsigned char)(0xF0 | (cp >> 18));
            *o++ = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
            *o++ = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
            *o++ = (unsigned char)(0x80 | (cp & 0x3F));
        }
    }
    if (!s.exact.empty())
        s.exact[p] = QVariant();
}

void putText(Store& s, size_t p, QStringView text)
{
    const qsizetype bytes = utf8Size(text);
    if (bytes >= 0) {
        putWholeText(s, p, text, bytes);
        return;
    }
    // The conversion puts a replacement in place of the lone surrogate, so these bytes alone could
    // not give the text back.
    const QByteArray utf8 = text.toUtf8();
    putBytes(s, p, utf8.constData(), utf8.size());
    // a lone surrogate: kept as it is beside its UTF-8 form
    if (s.exact.empty())
        s.exact.resize(s.null.size());
    // Set after putBytes(), which clears the exact copy of its place.
    s.exact[p] = QVariant(text.toString());
}

// Well-formed UTF-8 (what QString::fromUtf8 decodes without a replacement).
bool wellFormedUtf8(const unsigned char* p, qsizetype n)
{
    qsizetype i = 0;
    // ASCII eight bytes at a time
    for (quint64 w; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        // A high bit set in one of the eight bytes means that this block is not plain ASCII; the
        // loop below goes on from its start.
        if (w & 0x8080808080808080ULL)
            break;
    }
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        char32_t cp;
        // C0 and C1 could begin only overlong forms, and from F5 on the value would pass U+10FFFF,
        // so none of them may start a character.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + more is the last byte of the character and has to lie within the text.
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned b = p[i + k];
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Refuses overlong forms, encoded surrogates and values past U+10FFFF. E0 80 80 has the
        // right bit pattern but decodes to 0, below 0x800, and fails here.
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

void putUtf8(Store& s, size_t p, const char* bytes, int n)
{
    // The bytes are stored without being decoded, so this is where they are tested; textView()
    // relies on it and reads them without a check.
    if (!wellFormedUtf8(reinterpret_cast<const unsigned char*>(bytes), n)) {
        // not well formed: as the text reads with its replacement characters
        putText(s, p, QString::fromUtf8(bytes, n));
        return;
    }
    putBytes(s, p, bytes, n);
}

QString textAt(const Store& s, size_t p)
{
    if (!s.exact.empty() && s.exact[p].isValid())
        return s.exact[p].toString();
    // An empty text that is not a null QString, so an empty cell does not read like a null one.
    if (s.length[p] == 0)
        return QString(QLatin1String(""));
    return QString::fromUtf8(s.chars.data() + s.start[p], s.length[p]);
}

// The text at place p seen through `buffer` (an ASCII one widened there, no copy made).
QStringView textView(const Store& s, size_t p, std::u16string& buffer)
{
    if (!s.exact.empty() && s.exact[p].isValid()) {
        // The view returned points into buffer and holds until the buffer is used for the next
        // row.
        buffer = s.exact[p].toString().toStdU16String();
        return buffer;
    }
    // the bytes kept are well-formed UTF-8
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s.chars.data()) + s.start[p];
    const qint32 n = s.length[p];
    // UTF-16 needs no more units than UTF-8 has bytes, so n is enough; the rest is cut off at the
    // end.
    buffer.resize(size_t(n));
    size_t o = 0;
    for (qint32 i = 0; i < n;) {
        const unsigned c = b[i];
        if (c < 0x80) {
            buffer[o++] = char16_t(c);
            ++i;
        } else if (c < 0xE0) {
            buffer[o++] = char16_t(((c & 0x1F) << 6) | (b[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            buffer[o++] = char16_t(((c & 0x0F) << 12) | ((b[i + 1] & 0x3F) << 6) | (b[i + 2] & 0x3F));
            i += 3;
        } else {
            const char32_t cp = ((c & 0x07) << 18) | ((b[i + 1] & 0x3F) << 12) | ((b[i + 2] & 0x3F) << 6) | (b[i + 3] & 0x3F);
            buffer[o++] = QChar::highSurrogate(cp);
            buffer[o++] = QChar::lowSurrogate(cp);
            i += 4;
        }
    }
    buffer.resize(o);
    return buffer;
}

void putDate(Store& s, size_t p, const QDateTime& dt)
{
    s.null[p] = false;
    // The number is set even when an exact copy is kept, because sort() orders by it unless the
    // column holds a UTC value.
    s.number[p] = wallOf(dt);
    if (plainDate(dt)) {
        if (!s.exact.empty())
            s.exact[p] = QVariant();
        return;
    }
    // Made for the first value that needs it, with one entry for each place.
    if (s.exact.empty())
        s.exact.resize(s.null.size());
    s.exact[p] = QVariant(dt);
}

// Keeps a value already normalized for the store's type at place p; an invalid one is a null.
void putAt(Store& s, size_t p, const QVariant& v)
{
    if (!v.isValid()) {
        clearPlace(s, p);
        if (s.kind == Store::Text)
            compactTexts(s);
        return;
    }
    switch (s.kind) {
    case Store::Number:
        switch (s.built) {
        case ColType::Money: s.number[p] = v.value<Currency>().raw(); break;
        case ColType::Boolean: s.number[p] = v.toBool() ? 1 : 0; break;
        case ColType::Date:
        case ColType::DateTime:
            if (v.metaType().id() == QMetaType::QString) {
                const QString& t = *static_cast<const QString*>(v.constData());
                // normalized() lets a date text through only when storedDate() can read it, so the
                // result is not tested again.
                storedDate(t.utf16(), t.size(), s.number[p]);
                if (!s.exact.empty())
                    s.exact[p] = QVariant();
            } else {
                putDate(s, p, v.toDateTime());
            }
            break;
        default: s.number[p] = v.toLongLong(); break;
        }
        s.null[p] = false;
        return;
    case Store::Real:
        s.real[p] = v.toDouble();
        s.null[p] = false;
        return;
    case Store::Text:
        // The cast needs a QString inside v, which normalized() gives for a text column.
        putText(s, p, *static_cast<const QString*>(v.constData()));
        compactTexts(s);
        return;
    case Store::Variant:
        s.variant[p] = v;
        s.null[p] = false;
        return;
    }
}

// A number (or a date's wall-clock time) at place p.
void putNumber(Store& s, size_t p, qint64 n)
{
    s.number[p] = n;
    s.null[p] = false;
    if (!s.exact.empty())
        s.exact[p] = QVariant();
}

void putReal(Store& s, size_t p, double d)
{
    s.real[p] = d;
    s.null[p] = false;
}

// Writes a row's cell through `write(place)`, then keeps it.
template <class F>
void writeRow(Store& s, size_t row, F&& write)
{
    // write() gets a place and not a row. In a uniform column of several rows that is place 1, and
    // only settle() makes the value part of the column; without it the next write would replace
    // it.
    write(slot(s, row));
    settle(s, row);
}

void put(Store& s, size_t row, const QVariant& v)
{
    writeRow(s, row, [&](size_t p) { putAt(s, p, v); });
}

QVariant get(const Store& s, size_t row, ColType now)
{
    row = place(s, row);
    if (s.null[row])
        return QVariant();
    switch (s.kind) {
    case Store::Number:
        switch (s.built) {
        case ColType::Money: return QVariant::fromValue(Currency::fromRaw(s.number[row]));
        case ColType::Boolean: return QVariant(s.number[row] != 0);
        case ColType::Date:
        case ColType::DateTime:
            // The exact copy still has the zone or offset that the wall-clock number lacks.
            if (!s.exact.empty() && s.exact[row].isValid())
                return s.exact[row];
            return QVariant(fromWall(s.number[row]));
        default: return QVariant(s.number[row]);
        }
    case Store::Real: return QVariant(s.real[row]);
    case Store::Text: return QVariant(textAt(s, row));
    case Store::Variant: {
        const QVariant& v = s.variant[row];
        // A Variant store can hold texts under a column that is now typed as a date. They are read
        // as dates on demand, and one that is no date reads as null.
        if (isDate(now) && v.metaType().id() == QMetaType::QString) {
            const QDateTime dt = DateCodec::fromDb(v.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        return v;
    }
    }
    return QVariant();
}

template <class T>
void eraseAt(std::vector<T>& v, size_t row)
{
    // The vectors of other kinds are empty and exact may be, so a row past the end is skipped.
    if (row < v.size())
        v.erase(v.begin() + qsizetype(row));
}

} // namespace

void MemTable::addColumn(const MemColumn& column)
{
    columns_.push_back(column);
    // columns_ and stores_ run in parallel. Rows that exist already read as null in the new
    // column.
    stores_.push_back(makeStore(column.type, rows_));
}

void MemTable::addColumn(const QString& name, ColType type, const QString& title, int width,
                         const QString& displayFormat)
{
    MemColumn c;
    c.name = name;
    c.type = type;
    c.title = title;
    c.width = width;
    c.displayFormat = displayFormat;
    addColumn(c);
}

void MemTable::clearColumns()
{
    columns_.clear();
    stores_.clear();
    order_.clear();
    rows_ = 0;
    current_ = 0;
}

int MemTable::columnIndex(const QString& name) const
{
    // Case does not matter, and the first column wins when a name occurs twice.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

MemColumn* MemTable::columnByName(const QString& name)
{
    int i = columnIndex(name);
    // The pointer leads into columns_ and goes stale when a column is added. A type changed
    // through it takes effect when store() is next called for the column.
    return i < 0 ? nullptr : &columns_[size_t(i)];
}

MemTable::Store& MemTable::store(int col) const
{
    Store& s = stores_[size_t(col)];
    // built is written below even on a plain read, so one table must not be read from two threads
    // at the same time.
    const ColType now = columns_[size_t(col)].type;
    if (s.built != now && s.kind != Store::Variant) {
        // the column's type was changed after it was filled: its cells stay the
        // values they were and are kept as such from now on
        Store v = makeStore(ColType::Blob, 0);
        v.built = now;
        if (s.uniform) {
            // built still has the old type here, so get() gives each cell as it was stored. A
            // uniform column needs only its one shared cell converted.
            v.variant[0] = get(s, 0, s.built);
            v.null[0] = s.null[0];
            v.rows = rows_;
        } else {
            spread(v, rows_);
            for (size_t r = 0; r < rows_; ++r) {
                v.variant[r] = get(s, r, s.built);
                v.null[r] = s.null[r];
            }
        }
        s = std::move(v);
    }
    // For a Variant store the label alone changes; its values are read by the column's present
    // type.
    s.built = now;
    return s;
}

void MemTable::clear()
{
    // New stores rather than emptied ones: a column that had become Variant gets the store of its
    // present type again.
    for (size_t c = 0; c < columns_.size(); ++c)
        stores_[c] = makeStore(columns_[c].type, 0);
    order_.clear();
    rows_ = 0;
    current_ = 0;
}

int MemTable::appendRow()
{
    // Rows are numbered with int outside the table, so the count has to stop at its maximum.
    if (rows_ >= size_t(std::numeric_limits<int>::max()))
        throw DbError(QStringLiteral("A lista não comporta mais linhas."));
    for (Store& s : stores_)
        resizeStore(s, rows_ + 1);
    // An empty order_ means that shown rows and places are the same. Once there is an order, the
    // new row is shown last.
    if (!order_.empty())
        order_.push_back(quint32(rows_));
    return int(rows_++);
}

void MemTable::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // row is the position shown; r is its place in the vectors, which differs after a sort.
    const size_t r = at(size_t(row));
    for (Store& s : stores_) {
        if (s.uniform) {
            // The shared cell belongs to the other rows too, so only the count goes down.
            --s.rows;
            continue;
        }
        --s.rows;
        // length is empty unless the store holds texts.
        if (r < s.length.size())
            s.dropped += s.length[r];
        eraseAt(s.null, r);
        eraseAt(s.number, r);
        eraseAt(s.real, r);
        eraseAt(s.start, r);
        eraseAt(s.length, r);
        eraseAt(s.variant, r);
        eraseAt(s.exact, r);
    }
    if (!order_.empty()) {
        order_.erase(order_.begin() + row);
        // The places after r moved down by one. Removing shown row 1 from the order {2, 0, 1}
        // frees place 0 and leaves {2, 1}, which becomes {1, 0}.
        for (quint32& o : order_)
            if (o > r)
                --o;
    }
    --rows_;
}

void MemTable::truncate(size_t rows)
{
    for (Store& s : stores_) {
        // resizeStore() cuts the places but not the bytes, so the bytes are counted as dropped
        // here.
        for (size_t r = rows; !s.uniform && r < s.length.size(); ++r)
            s.dropped += s.length[r];
        resizeStore(s, rows);
    }
    // Right only while the rows to cut were the last ones added, since these stand at the end of
    // order_. Both callers undo a load that failed.
    if (!order_.empty())
        order_.resize(rows);
    rows_ = rows;
}

QVariant MemTable::value(int row, int col) const
{
    // A position outside the table reads as null, while setValue() throws for it.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QVariant();
    return get(store(col), at(size_t(row)), columns_[size_t(col)].type);
}

bool MemTable::isDateColumn(int col) const
{
    return isDate(columns_[size_t(col)].type);
}

QVariant MemTable::value(int row, const QString& name) const
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return value(row, c);
}

Field MemTable::field(int row, const QString& name) const
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    QString decl;
    // Field tells dates and money by the declared name, so these types get one it knows. For the
    // others the value's own type is enough.
    switch (columns_[size_t(c)].type) {
    case ColType::Date:
    case ColType::DateTime: decl = QStringLiteral("DATETIME"); break;
    case ColType::Money: decl = QStringLiteral("MONEY"); break;
    default: break;
    }
    return Field(columns_[size_t(c)].name, value(row, c), decl);
}

QVariant MemTable::normalized(int col, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    switch (columns_[size_t(col)].type) {
    case ColType::Money:
        return QVariant::fromValue(Currency::fromVariant(v));
    case ColType::Date:
    case ColType::DateTime: {
        if (id == QMetaType::QString) {
            const QString& t = *static_cast<const QString*>(v.constData());
            qint64 wall;
            // A text in the stored form passes as it is, which saves building a QDateTime. putAt()
            // and locate() are ready for a date that comes as a text.
            if (storedDate(t.utf16(), t.size(), wall))
                return v;
        }
        QDateTime dt = DateCodec::fromVariant(v);
        // A value that cannot be read as a date becomes a null, not an error.
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case ColType::Integer:
        return id == QMetaType::LongLong ? v : QVariant(v.toLongLong());
    case ColType::Float:
        return id == QMetaType::Double ? v : QVariant(v.toDouble());
    case ColType::Boolean:
        return QVariant(v.toBool());
    case ColType::String:
        return id == QMetaType::QString ? v : QVariant(v.toString());
    case ColType::Blob:
        return v;
    }
    return v;
}

void MemTable::keep(int col, size_t row, const QVariant& v)
{
    // Taken without store(): the callers have run that before, so built agrees with the column's
    // type.
    Store& s = stores_[size_t(col)];
    // the values a statement gives for the column's type, kept without a conversion
    auto plain = [&](size_t p) {
        // False means that nothing was written and the cell goes through normalized() and putAt().
        switch (v.metaType().id()) {
        case QMetaType::QString:
            if (s.kind == Store::Text) {
                putText(s, p, *static_cast<const QString*>(v.constData()));
                compactTexts(s);
                return true;
            }
            if (s.kind == Store::Number && isDate(s.built)) {
                const QString& t = *static_cast<const QString*>(v.constData());
                qint64 wall;
                if (storedDate(t.utf16(), t.size(), wall)) {
                    putNumber(s, p, wall);
                    return true;
                }
            }
            return false;
        case QMetaType::LongLong:
            if (s.kind == Store::Number && s.built == ColType::Integer) {
                putNumber(s, p, v.toLongLong());
                return true;
            }
            return false;
        case QMetaType::Double:
            if (s.kind == Store::Real) {
                putReal(s, p, v.toDouble());
                return true;
            }
            if (s.kind == Store::Number && s.built == ColType::Money) {
                putNumber(s, p, Currency::fromDouble(v.toDouble()).raw());
                return true;
            }
            return false;
        default:
            return false;
        }
    };
    writeRow(s, row, [&](size_t p) {
        if (!plain(p))
            putAt(s, p, normalized(col, v));
    });
}

void MemTable::setValue(int row, int col, const QVariant& v)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        throw DbError(QStringLiteral("Posição inválida na lista."));
    // Brings the cells in line with the column's present type before keep() writes to them.
    store(col);
    keep(col, at(size_t(row)), v);
}

void MemTable::setValue(int row, const QString& name, const QVariant& v)
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    setValue(row, c, v);
}

ColType MemTable::typeFor(const QString& decl, const QVariant& sample)
{
    if (std::optional<ColType> t = typeForDecl(decl))
        return *t;
    // an expression: judge by its value
    switch (sample.metaType().id()) {
    case QMetaType::LongLong: return ColType::Integer;
    case QMetaType::Double: return ColType::Float;
    case QMetaType::QByteArray: return ColType::Blob;
    // Texts end here, and so does an invalid sample, from a column without a single value.
    default: return ColType::String;
    }
}

void MemTable::columnsFrom(const Query& q)
{
    for (int c = 0; c < q.fieldCount(); ++c) {
        QVariant sample;
        // Stops at the first value that is not null, which is the one that can tell an
        // expression's type; a column of nulls is gone through to its end.
        for (int r = 0; r < q.recordCount() && !sample.isValid(); ++r)
            if (!q.row(r)[size_t(c)].isNull())
                sample = q.row(r)[size_t(c)];
        MemColumn col;
        col.name = q.fieldNames()[c];
        col.type = typeFor(q.declType(c), sample);
        addColumn(col);
    }
}

void MemTable::loadRows(const Query& q)
{
    // The query column of each table column, matched by name, or -1 when the query has none. Such
    // a column stays null in the new rows.
    std::vector<int> map(columns_.size(), -1);
    for (size_t i = 0; i < columns_.size(); ++i)
        map[i] = q.fieldIndex(columns_[i].name);
    // keep() expects stores that match their types, also where a type was changed after an earlier
    // load.
    for (size_t i = 0; i < columns_.size(); ++i)
        store(int(i));
    const size_t first = rows_, n = size_t(q.recordCount());
    if (first + n > size_t(std::numeric_limits<int>::max()))
        throw DbError(QStringLiteral("A lista não comporta mais linhas."));
    // the rows added at once, as nulls, then filled
    for (Store& s : stores_)
        resizeStore(s, first + n);
    // After a sort the new rows follow the old ones in the order they were read; without one,
    // order_ stays empty.
    for (size_t r = 0; !order_.empty() && r < n; ++r)
        order_.push_back(quint32(first + r));
    rows_ = first + n;
    try {
        for (size_t r = 0; r < n; ++r) {
            const std::vector<QVariant>& from = q.row(int(r));
            for (size_t i = 0; i < columns_.size(); ++i)
                if (map[i] >= 0)
                    keep(int(i), first + r, from[size_t(map[i])]);
        }
    } catch (...) {
        // A conversion or a column of texts that grows too large can throw midway; the table goes
        // back to the rows it had.
        truncate(first);
        throw;
    }
    for (Store& s : stores_)
        shrink(s);
    current_ = 0;
}

void MemTable::loadFrom(const Query& q)
{
    // Columns that exist are kept and filled by name; only a table without columns takes those of
    // the query.
    if (columns_.empty())
        columnsFrom(q);
    loadRows(q);
}

void MemTable::loadFrom(Query&& q)
{
    // An open query has its rows already, so they are copied and it is closed. Otherwise stream()
    // runs it and takes each row from the statement.
    if (q.isOpen()) {
        loadFrom(static_cast<const Query&>(q));
        q.close();
        return;
    }
    stream(q);
}

void MemTable::reloadFrom(Query& q)
{
    // Closed so that loadFrom() below runs the statement again instead of copying the old rows.
    q.close();
    // Loading into a second table leaves this one as it was when the query fails. Without a
    // failure, rows, order and current row are replaced together.
    MemTable nova;
    for (const MemColumn& c : columns_)
        nova.addColumn(c);
    nova.loadFrom(std::move(q));
    *this = std::move(nova);   // keeps its own lifetime
}

// The statement's rows read straight into the columns: each cell from the
// statement's own value of the column's type; anything else goes through the
// same conversion as a value that is set.
void MemTable::stream(Query& q)
{
    // Noted before begin() adds columns: after a failure it decides whether the columns go as well
    // or only the added rows.
    const bool ownColumns = columns_.empty();
    const size_t first = rows_;
    std::vector<int> map;      // statement column of each table column, -1 for none
    std::vector<bool> typed;   // columns whose type waits for their first value
    std::vector<LastDay> days;   // of each column's dates
    std::vector<bool> textual;   // columns of texts from a column that keeps texts
    auto begin = [&](sqlite3_stmt*) {
        if (ownColumns) {
            for (int c = 0; c < q.fieldCount(); ++c) {
                const std::optional<ColType> t = typeForDecl(q.declType(c));
                MemColumn col;
                col.name = q.fieldNames()[c];
                // Without a usable declared type the column starts as a Variant store, which takes
                // whatever the statement gives. Its real type is set after the last row.
                col.type = t.value_or(ColType::Blob);
                addColumn(col);
                typed.push_back(t.has_value());
            }
        } else {
            typed.assign(columns_.size(), true);
        }
        map.resize(columns_.size());
        days.resize(columns_.size());
        textual.assign(columns_.size(), false);
        for (size_t i = 0; i < columns_.size(); ++i) {
            map[i] = q.fieldIndex(columns_[i].name);
            // Marks the columns whose cells row() may read as text before it asks for their type.
            textual[i] = map[i] >= 0 && columns_[i].type == ColType::String &&
                         typeForDecl(q.declType(map[i])) == ColType::String;
        }
        for (size_t i = 0; i < columns_.size(); ++i)
            store(int(i));
    };
    // the columns grow by blocks of rows, cut to the rows read at the end
    size_t room = rows_;
    auto fit = [&] {
        // Runs after a failure as well, so that each store is as long as rows_ says before
        // anything is cut.
        for (Store& s : stores_) {
            resizeStore(s, rows_);
            shrink(s);
        }
    };
    // a cell of the statement at place p, from the statement's own value of the column's type
    auto plain = [&](Store& s, size_t p, sqlite3_stmt* st, int c, int type, size_t i) {
        // Reads a cell only in the type that SQLite reports for it, so SQLite makes no conversion
        // of its own. False sends the cell through normalized().
        switch (s.kind) {
        case Store::Number:
            if (type == SQLITE_INTEGER && (s.built == ColType::Integer || s.built == ColType::Boolean)) {
                const qint64 n = sqlite3_column_int64(st, c);
                putNumber(s, p, s.built == ColType::Boolean ? (n != 0) : n);
                return true;
            }
            if (type == SQLITE_FLOAT && s.built == ColType::Money) {
                putNumber(s, p, Currency::fromDouble(sqlite3_column_double(st, c)).raw());
                return true;
            }
            // fromRaw(12) is 12 of the smallest units; times Scale it is the amount 12.
            if (type == SQLITE_INTEGER && s.built == ColType::Money) {
                // a whole amount (a MONEY column keeps 0.0 as 0)
                putNumber(s, p, (Currency::fromRaw(sqlite3_column_int64(st, c)) * Currency::Scale).raw());
                return true;
            }
            if (type == SQLITE_TEXT && isDate(s.built)) {
                // The text belongs to the statement and is lost at its next step. Its length is
                // asked for after the text, so that it counts the UTF-8 bytes.
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                qint64 wall;
                if (storedDate(t, sqlite3_column_bytes(st, c), wall, days[i])) {
                    putNumber(s, p, wall);
                    return true;
                }
            }
            return false;
        case Store::Real:
            if (type == SQLITE_FLOAT) {
                putReal(s, p, sqlite3_column_double(st, c));
                return true;
            }
            return false;
        case Store::Text:
            if (type == SQLITE_TEXT) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                putUtf8(s, p, t, sqlite3_column_bytes(st, c));
                return true;
            }
            return false;
        case Store::Variant:
            // An expression's value is kept as it comes, because its type is not known yet.
            if (!typed[i]) {
                s.variant[p] = Query::columnValue(st, c);
                s.null[p] = false;
                return true;
            }
            return false;
        }
        return false;
    };
    auto row = [&](sqlite3_stmt* st) {
        // Columns with places of their own grow together, to 4096 rows first and then by half, so
        // to 6144 next. A uniform column needs no room and is left out.
        if (rows_ == room) {
            if (rows_ >= size_t(std::numeric_limits<int>::max()))
                throw DbError(QStringLiteral("A lista não comporta mais linhas."));
            room = std::max<size_t>(4096, rows_ + rows_ / 2);
            for (Store& s : stores_) {
                if (s.uniform)
                    continue;
                resizeStore(s, room);
            }
        }
        if (!order_.empty())
            order_.push_back(quint32(rows_));
        // Counted before its cells are written, so that the clean-up after a failure takes a
        // half-written row into account.
        const size_t r = rows_++;
        for (size_t i = 0; i < columns_.size(); ++i) {
            Store& s = stores_[i];
            // Noted before the write, which may give the column places of its own.
            const bool uniform = s.uniform;
            if (uniform) {
                // the new row waits for its cell
                if (s.rows == 0)
                    clearPlace(s, 0);
                // slot() and settle() go by this count. Without the new row in it, the second
                // row's value would overwrite the cell of the first.
                s.rows = r + 1;
            }
            const int c = map[i];
            if (c >= 0 && textual[i] && !uniform && s.kind == Store::Text) {
                // a column of texts holds texts, or a null (or a blob, read as its text)
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int n = sqlite3_column_bytes(st, c);
                // A length of 0 may stand for an empty text or a null, so these cells go on to the
                // type test.
                if (t && n > 0) {
                    putUtf8(s, r, t, n);
                    continue;
                }
            }
            const int type = c < 0 ? SQLITE_NULL : sqlite3_column_type(st, c);
            if (type == SQLITE_NULL) {
                // a column given its places has the row null already
                if (!uniform || s.null[0])
                    continue;
                // The shared cell has a value here, so the null makes the column spread.
                writeRow(s, r, [&](size_t p) { clearPlace(s, p); });
            } else {
                writeRow(s, r, [&](size_t p) {
                    if (!plain(s, p, st, c, type, i))
                        putAt(s, p, normalized(int(i), Query::columnValue(st, c)));
                });
            }
            // spread() made just as many places as there are rows. The other columns already reach
            // up to room, and none grows again before that is used up, so this one has to catch up
            // now.
            if (uniform && !s.uniform)
                resizeStore(s, room);
        }
    };
    try {
        q.openEach(begin, row);
        fit();
    } catch (...) {
        // First the spare places go, then the rows that were added, the half-written one included.
        fit();
        if (ownColumns)
            clearColumns();
        else
            truncate(first);
        throw;
    }
    // an expression's column takes its type from its first value
    for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i])
            continue;
        // Moved out, as a store of the final type takes its place below.
        const Store raw = std::move(stores_[i]);
        QVariant sample;
        for (size_t r = first; r < rows_ && !sample.isValid(); ++r)
            if (!isNullAt(raw, r))
                sample = raw.variant[place(raw, r)];
        // Untyped columns occur only when the columns came from this query, in its order, so i is
        // the statement's column too.
        columns_[i].type = typeFor(q.declType(int(i)), sample);
        stores_[i] = makeStore(columns_[i].type, rows_);
        // The new store starts with nulls, so only cells with a value are set, each converted like
        // a value given to setValue().
        for (size_t r = first; r < rows_; ++r)
            if (!isNullAt(raw, r))
                put(stores_[i], r, normalized(int(i), raw.variant[place(raw, r)]));
    }
    current_ = 0;
}

Currency MemTable::sum(const QString& name) const
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    const Store& s = store(c);
    Currency total;
    // Raw integers add up exactly and need no Currency for each row. The order of the rows has no
    // effect on a sum, so the loop runs over places.
    if (s.kind == Store::Number && s.built == ColType::Money) {
        qint64 raw = 0;
        for (size_t r = 0; r < rows_; ++r)
            if (!isNullAt(s, r))
                raw += s.number[place(s, r)];
        return Currency::fromRaw(raw);
    }
    for (size_t r = 0; r < rows_; ++r)
        total += Currency::fromVariant(get(s, r, columns_[size_t(c)].type));
    return total;
}

int MemTable::compareValues(const QVariant& a, const QVariant& b, ColType type)
{
    // A null comes before each value and equals another null, which lets locate() with several
    // fields find nulls too.
    bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (type) {
    case ColType::Money: {
        Currency x = Currency::fromVariant(a), y = Currency::fromVariant(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case ColType::Integer:
    case ColType::Boolean: {
        qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ColType::Float: {
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ColType::Date:
    case ColType::DateTime: {
        QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default: {
        // Texts compare by the pt-BR collation, so two texts with different bytes may still count
        // as equal.
        QByteArray x = a.toString().toUtf8(), y = b.toString().toUtf8();
        return PtbrCollation::compare(x.constData(), int(x.size()), y.constData(), int(y.size()));
    }
    }
}

namespace {

// One sort column's keys, built once per sort: a number (money, integers, dates,
// reals in an order-keeping form) or the collation key of a text, all texts'
// keys one after another.
struct SortColumn {
    bool text = false;
    bool descending = false;
    std::vector<bool> isNull;
    std::vector<quint64> number;
    std::string keys;
    std::vector<quint64> keyStart;
    std::vector<quint32> keyLength;

    void startTexts(size_t rows)
    {
        text = true;
        keyStart.resize(rows);
        keyLength.resize(rows);
    }
    void putText(size_t row, QStringView t, std::string& buffer)
    {
        // buffer is only reused from row to row; the key itself is copied to the end of keys.
        PtbrCollation::sortKey(t, buffer);
        keyStart[row] = keys.size();
        keyLength[row] = quint32(buffer.size());
        keys += buffer;
    }

    // the 8 bytes of a text's key from `off` on, as a big-endian number
    quint64 chunk(quint32 row, size_t off) const
    {
        // Bytes past the end of the key count as 0. A key of the bytes 41 42 gives
        // 0x4142000000000000 at offset 0, so comparing two numbers compares the bytes from left to
        // right.
        quint64 k = 0;
        const size_t len = keyLength[row];
        const unsigned char* p = reinterpret_cast<const unsigned char*>(keys.data()) + keyStart[row];
        for (size_t i = 0; i < 8; ++i)
            k = (k << 8) | (off + i < len ? p[off + i] : 0u);
        return k;
    }
};

quint64 orderedInt(qint64 v)
{
    // Flipping the sign bit puts negatives below positives in unsigned order: -1 becomes
    // 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000.
    return quint64(v) ^ (quint64(1) << 63);
}

quint64 orderedReal(double d)
{
    quint64 b;
    std::memcpy(&b, &d, sizeof b);
    // Within one sign the bits of IEEE doubles order like integers. Positives get the top bit to
    // lie above the negatives; negatives are inverted, since a larger pattern means a smaller
    // number, and so -2.0 comes below -1.0.
    return (b >> 63) ? ~b : (b | (quint64(1) << 63));
}

// key is filled anew for each range that is sorted, while row stays the place in the columns.
struct Item {
    quint64 key;
    quint32 row;
};

// Sorts the rows by the columns, stably: each run of rows alike so far is sorted by
// the next 8 bytes of the same text key, or by the next column.
void sortRows(std::vector<Item>& items, const std::vector<SortColumn>& cols)
{
    // A run of items alike in the columns before col and in the first off bytes of col's key. A
    // list of ranges instead of recursion keeps long equal texts from using up the call stack.
    struct Range {
        size_t begin, end, col, off;
    };
    std::vector<Range> todo;
    if (!cols.empty() && items.size() > 1)
        todo.push_back({0, items.size(), 0, 0});
    while (!todo.empty()) {
        const Range g = todo.back();
        todo.pop_back();
        const SortColumn& sc = cols[g.col];
        Item* b = items.data() + g.begin;
        Item* e = items.data() + g.end;
        // Nulls get the lowest key, or the highest when descending. A real value can have the same
        // key, and the ranks below tell the two apart.
        const quint64 nullKey = sc.descending ? ~quint64(0) : 0;
        for (Item* it = b; it != e; ++it) {
            quint64 k;
            if (sc.isNull[it->row])
                k = 0;
            else
                k = sc.text ? sc.chunk(it->row, g.off) : sc.number[it->row];
            // Inverting the bits reverses the order of the values, while the stable sort still
            // leaves equal rows as they stood.
            it->key = sc.isNull[it->row] ? nullKey : (sc.descending ? ~k : k);
        }
        std::stable_sort(b, e, [](const Item& x, const Item& y) { return x.key < y.key; });
        for (Item* rb = b; rb != e;) {
            Item* re = rb + 1;
            while (re != e && re->key == rb->key)
                ++re;
            if (re - rb > 1) {
                // a key alike in these rows may still hide nulls (first level) and texts
                // whose keys end here: nulls, ended texts, then the longer ones (the
                // other way round when descending)
                auto group = [&](const Item& it) {
                    if (sc.isNull[it.row])
                        return 0;
                    // Group 1 is done with this column: a number, or a text whose key has no byte
                    // after this chunk. Group 2 needs its next chunk.
                    if (!sc.text || sc.keyLength[it.row] <= g.off + 8)
                        return 1;
                    return 2;
                };
                // texts ending here are alike but for their length: the shorter first
                auto rank = [&](const Item& it) -> quint64 {
                    // The group in the upper half outweighs the length in the lower: an ended key
                    // of 3 bytes ranks 0x100000003. The length is needed because the padding makes
                    // a key that ends look like one that goes on with zero bytes.
                    const int k = group(it);
                    return (quint64(k) << 32) | (k == 1 && sc.text ? sc.keyLength[it.row] : 0u);
                };
                bool mixed = false;
                for (Item* it = rb + 1; it != re && !mixed; ++it)
                    mixed = rank(*it) != rank(*rb);
                if (mixed)
                    std::stable_sort(rb, re, [&](const Item& x, const Item& y) {
                        return sc.descending ? rank(x) > rank(y) : rank(x) < rank(y);
                    });
                for (Item* gb = rb; gb != re;) {
                    Item* ge = gb + 1;
                    const quint64 same = rank(*gb);
                    while (ge != re && rank(*ge) == same)
                        ++ge;
                    // Longer texts go on 8 bytes further in the same column, and rows alike in
                    // this column go on to the next. When no column is left, they keep the order
                    // they had. The ranges waiting do not overlap, so it does not matter which is
                    // taken first.
                    const size_t from = size_t(gb - items.data()), to = size_t(ge - items.data());
                    if (ge - gb > 1) {
                        if (group(*gb) == 2)
                            todo.push_back({from, to, g.col, g.off + 8});
                        else if (g.col + 1 < cols.size())
                            todo.push_back({from, to, g.col + 1, 0});
                    }
                    gb = ge;
                }
            }
            rb = re;
        }
    }
}

} // namespace

void MemTable::sort(const std::vector<SortKey>& keys, bool keepCurrent)
{
    const size_t n = rows_;
    // the place in the columns of the record that stays current
    const size_t atual = keepCurrent && current_ >= 0 && size_t(current_) < n ? at(size_t(current_)) : n;
    std::vector<SortColumn> cols;
    std::string key;
    for (const auto& k : keys) {
        // A key for a column that does not exist is passed over, not refused.
        if (k.column < 0 || k.column >= columnCount())
            continue;
        const int c = k.column;
        const Store& s = store(c);
        if (s.uniform)
            continue;   // every row alike
        const ColType type = columns_[size_t(c)].type;
        SortColumn sc;
        sc.descending = k.descending;
        sc.isNull = s.null;
        if (s.kind == Store::Text) {
            std::u16string wide;
            sc.startTexts(n);
            for (size_t r = 0; r < n; ++r)
                if (!s.null[r])
                    sc.putText(r, textView(s, r, wide), key);
        } else if (s.kind == Store::Number && isDate(type)) {
            // wall-clock times order as the stored texts do; with a UTC date-time,
            // every cell is compared as the instant it reads as
            bool utc = false;
            for (size_t r = 0; r < s.exact.size() && !utc; ++r)
                utc = s.exact[r].isValid() && s.exact[r].toDateTime().timeSpec() == Qt::UTC;
            sc.number.resize(n);
            for (size_t r = 0; r < n; ++r)
                if (!s.null[r])
                    sc.number[r] = orderedInt(utc ? get(s, r, type).toDateTime().toMSecsSinceEpoch() : s.number[r]);
        } else if (s.kind == Store::Number) {
            sc.number.resize(n);
            // The place of a null holds a number too, but sortRows() does not use it.
            for (size_t r = 0; r < n; ++r)
                sc.number[r] = orderedInt(s.number[r]);
        } else if (s.kind == Store::Real) {
            sc.number.resize(n);
            for (size_t r = 0; r < n; ++r)
                sc.number[r] = orderedReal(s.real[r]);
        } else {
            // values kept as they were set: keyed by the column's present type
            for (size_t r = 0; r < n; ++r)
                sc.isNull[r] = s.null[r] || s.variant[r].isNull();
            sc.number.resize(n);
            switch (type) {
            case ColType::Money:
                for (size_t r = 0; r < n; ++r)
                    sc.number[r] = orderedInt(Currency::fromVariant(s.variant[r]).raw());
                break;
            case ColType::Integer:
            case ColType::Boolean:
                for (size_t r = 0; r < n; ++r)
                    sc.number[r] = orderedInt(s.variant[r].toLongLong());
                break;
            case ColType::Float:
                for (size_t r = 0; r < n; ++r)
                    sc.number[r] = orderedReal(s.variant[r].toDouble());
                break;
            case ColType::Date:
            case ColType::DateTime: {
                bool utc = false;
                // The dates are read before the first key is made, because one UTC value changes
                // how they are all keyed. Instants and wall-clock times must not be mixed in one
                // column.
                std::vector<QDateTime> dates(n);
                for (size_t r = 0; r < n; ++r)
                    if (!sc.isNull[r]) {
                        dates[r] = get(s, r, type).toDateTime();
                        utc = utc || dates[r].timeSpec() == Qt::UTC;
                    }
                for (size_t r = 0; r < n; ++r)
                    if (!sc.isNull[r])
                        sc.number[r] = orderedInt(utc ? dates[r].toMSecsSinceEpoch() : wallOf(dates[r]));
                break;
            }
            default:
                sc.startTexts(n);
                for (size_t r = 0; r < n; ++r)
                    if (!sc.isNull[r])
                        sc.putText(r, s.variant[r].toString(), key);
                break;
            }
        }
        cols.push_back(std::move(sc));
    }
    // the keys are by the rows' places in the columns; the rows start in their present order
    std::vector<Item> items(n);
    for (size_t r = 0; r < n; ++r)
        items[r] = {0, quint32(at(r))};
    sortRows(items, cols);
    // Without a usable key the items come back untouched, and the rows keep their present order.
    order_.resize(n);
    int newCurrent = 0;
    for (size_t r = 0; r < n; ++r) {
        order_[r] = items[r].row;
        // atual is n when no record is to be kept. No place has that number, so the first row
        // becomes current.
        if (order_[r] == atual)
            newCurrent = int(r);
    }
    current_ = newCurrent;
}

int MemTable::locate(const QString& name, const QVariant& v) const
{
    int c = columnIndex(name);
    // An unknown name finds nothing here, while value() and setValue() throw for it.
    if (c < 0)
        return -1;
    const ColType type = columns_[size_t(c)].type;
    const Store& s = store(c);
    QVariant target = normalized(c, v);
    // normalized() may leave a date as its stored text, but get() gives date-times, so the target
    // is made one as well.
    if (isDate(type) && target.metaType().id() == QMetaType::QString)
        target = DateCodec::fromDb(target.toString());
    if (!target.isValid() && s.kind != Store::Variant) {
        // The rows are tried in the order shown, with at() giving their places, so the first match
        // is the first one on the list. A target that could not be converted, such as a text that
        // is no date, also finds the first null.
        for (size_t r = 0; r < rows_; ++r)
            if (isNullAt(s, at(r)))
                return int(r);
        return -1;
    }
    if (s.kind == Store::Number && !isDate(type)) {
        // the number the target is kept as
        Store one = makeStore(type, 1);
        // A store of one row turns the target into the same raw number as the cells, whether
        // amount, integer or Boolean.
        put(one, 0, target);
        for (size_t r = 0; r < rows_; ++r)
            if (!isNullAt(s, at(r)) && s.number[place(s, at(r))] == one.number[0])
                return int(r);
        return -1;
    }
    if (s.kind == Store::Real) {
        const double x = target.toDouble();
        for (size_t r = 0; r < rows_; ++r)
            if (!isNullAt(s, at(r)) && s.real[place(s, at(r))] == x)
                return int(r);
        return -1;
    }
    if (s.kind == Store::Text) {
        const QByteArray t = target.toString().toUtf8();
        for (size_t r = 0; r < rows_; ++r) {
            const size_t p = place(s, at(r));
            if (s.null[p])
                continue;
            // The stored bytes are compared as they are, without building a QString for each row.
            if (PtbrCollation::compare(s.chars.data() + s.start[p], s.length[p], t.constData(), int(t.size())) == 0)
                return int(r);
        }
        return -1;
    }
    // Dates and values kept as Variant come here and are compared one by one as they read.
    for (size_t r = 0; r < rows_; ++r)
        if (compareValues(get(s, at(r), type), target, type) == 0)
            return int(r);
    return -1;
}

int MemTable::locate(const std::vector<std::pair<QString, QVariant>>& values) const
{
    std::vector<std::pair<int, QVariant>> targets;
    for (const auto& [name, v] : values) {
        const int c = columnIndex(name);
        if (c < 0)
            return -1;
        // The targets are converted once, before the rows are gone through, in the same way as for
        // a single field.
        QVariant target = normalized(c, v);
        if (isDate(columns_[size_t(c)].type) && target.metaType().id() == QMetaType::QString)
            target = DateCodec::fromDb(target.toString());
        targets.emplace_back(c, std::move(target));
    }
    // A row has to match in all the fields given. An empty list of fields matches the first row,
    // if there is one.
    for (int r = 0; r < rowCount(); ++r) {
        bool matches = true;
        for (const auto& [c, target] : targets)
            if (compareValues(value(r, c), target, columns_[size_t(c)].type) != 0) {
                matches = false;
                break;
            }
        if (matches)
            return r;
    }
    return -1;
}
