// Edges of the fast paths under the lists: LIKE read once per statement, the
// sort keys of the PTBR order, dates kept as stored text until read.

#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/DateCodec.h"
#include "base/db/Connection.h"
#include "base/db/MemTable.h"
#include "base/db/PtbrCollation.h"
#include "base/db/Query.h"
#include "base/db/UnicodeLike.h"
#include "base/db/Utf8.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <time.h>

namespace {

// Comparison functions promise only the sign of their result, so results are reduced to -1, 0 or 1
// before they are tested for equality.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// LIKE as it is defined: every character compared folded, '_' one character,
// '%' any run, an escaped character taken as it is (the plain algorithm, kept
// here as the yardstick of the fast one)
bool likeReference(const QByteArray& pattern, const QByteArray& text, char32_t escape)
{
    using P = const unsigned char*;
    P p = reinterpret_cast<P>(pattern.constData()), pe = p + pattern.size();
    P t = reinterpret_cast<P>(text.constData()), te = t + text.size();
    // Where to resume after a mismatch: starP is the pattern just after the last run of '%', starT
    // the place in the text up to which that run has swallowed. Both are null until a '%' is met.
    P starP = nullptr, starT = nullptr;
    while (t < te) {
        if (p < pe) {
            P save = p;
            char32_t pc = utf8::next(p, pe);
            if (pc == '%') {
                // A run of '%' means the same as a single one, and at the end of the pattern it
                // takes whatever text is left.
                while (p < pe && *p == '%')
                    ++p;
                if (p == pe)
                    return true;
                starP = p;
                starT = t;
                continue;
            }
            bool literal = false;
            // An escape with nothing after it stands for itself, so "ab\" matches the text "ab\".
            // Because the '%' test comes earlier, an escaped '%' read here is no longer a
            // wildcard.
            if (escape && pc == escape && p < pe) {
                pc = utf8::next(p, pe);
                literal = true;
            }
            P tsave = t;
            char32_t tc = utf8::next(t, te);
            // An escaped '_' has to equal a '_' in the text. Folding evens out case but not
            // accents, so "ã" equals "Ã" and differs from "a".
            if ((!literal && pc == '_') || PtbrCollation::fold(pc) == PtbrCollation::fold(tc))
                continue;
            t = tsave;
            p = save;
        }
        // With no '%' before it, a mismatch cannot be repaired.
        if (!starP)
            return false;
        // Lets the last '%' swallow one more character and tries again from there. For "%aab%" on
        // "aaab" the first try fails at the third "a"; with one "a" swallowed the rest matches.
        // The step is a whole character, so the text is never resumed in the middle of a UTF-8
        // sequence.
        p = starP;
        utf8::next(starT, te);
        t = starT;
    }
    // The text is used up, so what remains of the pattern may only be '%': "%" matches an empty
    // text, "_" does not.
    while (p < pe && *p == '%')
        ++p;
    return p == pe;
}

QString randomText(QRandomGenerator& rng, const QStringList& alphabet, int maxLen)
{
    QString s;
    // The upper bound is exclusive, so lengths run from 0 to maxLen and empty texts turn up as
    // well.
    int n = rng.bounded(maxLen + 1);
    for (int i = 0; i < n; ++i)
        s += alphabet[rng.bounded(int(alphabet.size()))];
    return s;
}

// A raw connection on a database file of its own. It is opened through Connection, which supplies
// the PTBR collation that the table below names.
class Sqlite {
public:
    Sqlite() { db = Connection::openRaw(dir.filePath(QStringLiteral("t.her")), true); }
    ~Sqlite() { sqlite3_close(db); }
    // the ids of the rows of T whose text matches, one statement for all rows
    QList<int> like(const char* where, const QByteArray& pattern)
    {
        // The condition must use ?1, which receives the pattern. All rows are read by a single
        // execution, so a matcher that keeps the prepared pattern between rows is put to use.
        sqlite3_stmt* st = nullptr;
        QByteArray sql = QByteArray("SELECT id FROM T WHERE ") + where + " ORDER BY id";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        QList<int> ids;
        while (sqlite3_step(st) == SQLITE_ROW)
            ids << sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return ids;
    }
    // The destructor closes the database in its body, before the members go, so the directory is
    // removed only once the file is closed.
    QTemporaryDir dir;
    sqlite3* db = nullptr;
};

} // namespace

TEST(Like, CasesOfAccentsWildcardsAndEscapes)
{
    struct Case {
        const char* pattern;
        const char* text;
        char32_t escape;
        bool matches;
    };
    // An escape of 0 means that there is none. "10\\%%" is 10\%% once C++ has read it: the
    // characters 10%, then anything. It therefore takes "10% de juros" and refuses "100 de juros".
    const Case cases[] = {
        {"%guimarães%", "JOSÉ GUIMARÃES", 0, true},
        {"%GUIMARÃES%", "josé guimarães neto", 0, true},
        {"%guimaraes%", "JOSÉ GUIMARÃES", 0, false},   // accents count
        {"%silva%", "Maria da Silva", 0, true},
        {"%silva%", "Maria da Silv", 0, false},
        {"%ss%", "s", 0, false},
        {"%aab%", "aaab", 0, true},
        {"J_sé", "JÔSÉ", 0, true},                      // '_' is one character, not one byte
        {"J_sé", "Jsé", 0, false},
        {"_", "", 0, false},
        {"%", "", 0, true},
        {"", "", 0, true},
        {"", "a", 0, false},
        {"a%b%c", "AxxBxxC", 0, true},
        {"a%b%c", "AxxCxxB", 0, false},
        {"10\\%%", "10% de juros", U'\\', true},
        {"10\\%%", "100 de juros", U'\\', false},
        {"a\\_b", "a_b", U'\\', true},
        {"a\\_b", "axb", U'\\', false},
        {"%\\%%", "50%", U'\\', true},
        {"%\\%%", "50", U'\\', false},
        {"ab\\", "ab\\", U'\\', true},                  // an escape at the end is itself
        {"%ção", "CONCEIÇÃO", 0, true},
        {"ção%", "Ção Paulo", 0, true},
        {"%kg%", "10 \u212AG", 0, true},                 // the Kelvin sign folds to k
        {"%pereira%", "Maria PEREIRA", 0, true},
        {"%pereira%", "Maria PEREIR", 0, false},
    };
    for (const auto& c : cases) {
        QByteArray p(c.pattern), t(c.text);
        EXPECT_EQ(UnicodeLike::match(p.constData(), int(p.size()), t.constData(), int(t.size()), c.escape), c.matches)
            << c.pattern << " ~ " << c.text;
        // The plain algorithm goes through the same table, so the yardstick is itself checked
        // before the random test relies on it.
        EXPECT_EQ(likeReference(p, t, c.escape), c.matches) << c.pattern << " ~ " << c.text;
    }
}

TEST(Like, AgreesWithThePlainAlgorithmOnRandomPatterns)
{
    // A small alphabet rich in wildcards makes matches and near misses frequent; random words
    // would hardly ever match. Texts draw on it too, so '%' and '_' also occur there as ordinary
    // characters.
    const QStringList alphabet = {"a", "A", "b", "ã", "Ã", "é", "%", "_", "\\", "ç", "Ç", "x"};
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    QRandomGenerator rng(1234);
    for (int i = 0; i < 20000; ++i) {
        QByteArray p = randomText(rng, alphabet, 6).toUtf8();
        QByteArray t = randomText(rng, alphabet, 8).toUtf8();
        // One round in three uses the backslash as escape. In the others it is a character like
        // any other.
        char32_t esc = (i % 3 == 0) ? U'\\' : 0;
        // ASSERT stops at the first disagreement instead of reporting thousands.
        ASSERT_EQ(UnicodeLike::match(p.constData(), int(p.size()), t.constData(), int(t.size()), esc),
                  likeReference(p, t, esc))
            << p.constData() << " ~ " << t.constData() << " escape " << (esc ? "\\" : "none");
    }
}

TEST(Like, OneStatementOverManyRowsAndAPatternThatChanges)
{
    Sqlite s;
    sqlite3_exec(s.db, "CREATE TABLE T (id INTEGER PRIMARY KEY, nome TEXT COLLATE PTBR)", nullptr, nullptr, nullptr);
    // Ids start at 1, so the null name is row 4.
    const char* nomes[] = {"JOSÉ GUIMARÃES", "Ana Guimarães", "guimaraes", nullptr, "50% off", "Conceição"};
    for (int i = 0; i < int(std::size(nomes)); ++i) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.db, "INSERT INTO T VALUES (?1, ?2)", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, i + 1);
        // A parameter left unbound is NULL. SQLITE_STATIC is enough for the others, as string
        // literals outlive the statement.
        if (nomes[i])
            sqlite3_bind_text(st, 2, nomes[i], -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    EXPECT_EQ(s.like("nome LIKE ?1", "%guimarães%"), (QList<int>{1, 2}));
    EXPECT_EQ(s.like("nome LIKE ?1", "%GUIMAR%"), (QList<int>{1, 2, 3}));
    // With '!' as escape the pattern asks for "0%" anywhere, which only "50% off" has. In the next
    // check '!' is an ordinary character and no name contains "0!".
    EXPECT_EQ(s.like("nome LIKE ?1 ESCAPE '!'", "%0!%%"), (QList<int>{5}));
    EXPECT_EQ(s.like("nome LIKE ?1", "%0!%%"), (QList<int>{}));
    // a pattern that is a column changes from row to row
    EXPECT_EQ(s.like("nome LIKE nome || '%' AND ?1 = ?1", "x"), (QList<int>{1, 2, 3, 5, 6}));
    // Here each row supplies the pattern, so a pattern prepared for one row must not be used for
    // the next.
    EXPECT_EQ(s.like("?1 LIKE nome", "conceição"), (QList<int>{6}));
    // NOT LIKE on a null name gives NULL, which WHERE treats as no, so row 4 is missing from this
    // list as well as from the others.
    EXPECT_EQ(s.like("nome NOT LIKE ?1", "%ã%"), (QList<int>{3, 5}));
}

// Comparing two sort keys byte by byte must give the same order as calling the collation on the
// two texts. If they differed, a list sorted in memory could disagree with one sorted by SQLite.
TEST(PtbrOrder, SortKeysOrderAsTheCollation)
{
    const QStringList fixed = {"", "a", "A", "á", "Á", "à", "â", "ã", "ab", "Ab", "ÁB", "b", "é", "e", "E", "ê",
                               "José", "JOSÉ", "Jose", "Josè", "josé silva", "Joséa", "Josèa", "Ângela", "ana",
                               "Çarlos", "carlos", "ß", "ss", "s", "æ", "ae", "ø", "o", "1", "10", "9", "-", " ",
                               "a b", "ab ", QString::fromUtf8("\xF0\x9F\x98\x80"), "ÿ", "Ω", "ω"};
    auto key = [](const QString& s) {
        std::string k;
        PtbrCollation::sortKey(s, k);
        return k;
    };
    auto check = [&](const QString& a, const QString& b) {
        QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        int byCollation = sign(PtbrCollation::compare(ua.constData(), int(ua.size()), ub.constData(), int(ub.size())));
        // std::string compares its characters as unsigned, so key bytes above 127 sort after the
        // lower ones.
        int byKey = sign(key(a).compare(key(b)));
        // ASSERT inside a lambda leaves only the lambda, so the loops below go on to the next pair
        // after a failure.
        ASSERT_EQ(byKey, byCollation) << a.toStdString() << " / " << b.toStdString();
        // the collation is antisymmetric, whatever shared prefix it skips
        ASSERT_EQ(sign(PtbrCollation::compare(ub.constData(), int(ub.size()), ua.constData(), int(ua.size()))),
                  -byCollation)
            << a.toStdString() << " / " << b.toStdString();
    };
    // Every ordered pair is tried, a text with itself included, where both ways must say equal.
    for (const QString& a : fixed)
        for (const QString& b : fixed)
            check(a, b);
    const QStringList alphabet = {"a", "A", "á", "Á", "ã", "e", "é", "É", "ç", "Ç", " ", "z", "ß", "o", "ô"};
    QRandomGenerator rng(99);
    for (int i = 0; i < 20000; ++i)
        check(randomText(rng, alphabet, 5), randomText(rng, alphabet, 5));
}

TEST(PtbrOrder, MemTableSortsAccentedAndMixedCaseNames)
{
    MemTable m;
    m.addColumn(QStringLiteral("Nome"), ColType::String);
    const QStringList nomes = {"josé", "JOSÉ SILVA", "Jose", "Ângela", "ana", "Bruno", "Érica", "Eduardo",
                               "Çarlos", "ÁNGELA", "angela"};
    for (const QString& n : nomes)
        m.setValue(m.appendRow(), 0, n);
    m.appendRow();   // a null name
    // Each sort key is a column and a flag for descending. Ascending puts the null name first, and
    // it shows as "" in the list.
    m.sort({{0, false}});
    QStringList order;
    for (int r = 0; r < m.rowCount(); ++r)
        order << m.value(r, 0).toString();
    // case aside, a letter without accent comes first, then the accents in order (acute, circumflex)
    EXPECT_EQ(order, (QStringList{"", "ana", "angela", "ÁNGELA", "Ângela", "Bruno", "Çarlos", "Eduardo", "Érica",
                                  "Jose", "josé", "JOSÉ SILVA"}));
    m.sort({{0, true}});
    EXPECT_EQ(m.value(0, 0).toString(), QStringLiteral("JOSÉ SILVA"));
    EXPECT_TRUE(m.value(m.rowCount() - 1, 0).isNull());   // null last when descending
}

TEST(MemTableDates, StoredTextsReadBackAsDates)
{
    TestEnv env;
    env.createDm();
    // Four spellings that can be read (space or "T" between date and time, a date alone, any time
    // of day) and three rows without a date: plain text, 30 February and NULL.
    env.exec("INSERT INTO Cheque (Nome, Vencimento) VALUES ('a', '2024-01-02 00:00:00'), ('b', '2024-01-02 10:30:15'),"
             "('c', '2024-01-03T08:00:00'), ('d', '2024-01-04'), ('e', 'abc'), ('f', '2024-02-30 00:00:00'),"
             "('g', NULL), ('h', '2023-12-31 23:59:59')");
    Query q(QStringLiteral("SELECT Nome, Vencimento FROM Cheque ORDER BY Nome"));
    q.open();
    MemTable m;
    m.loadFrom(q);
    ASSERT_EQ(m.rowCount(), 8);
    // An invalid QDateTime marks the rows that must read as null.
    const QDateTime expected[] = {
        QDateTime(QDate(2024, 1, 2), QTime(0, 0)),   QDateTime(QDate(2024, 1, 2), QTime(10, 30, 15)),
        QDateTime(QDate(2024, 1, 3), QTime(8, 0)),   QDateTime(QDate(2024, 1, 4), QTime(0, 0)),
        QDateTime(),                                 QDateTime(),
        QDateTime(),                                 QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
    };
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(r);
        QVariant v = m.value(r, 1);
        if (expected[r].isValid()) {
            // The cell has to hold a date already. A text that merely converts to the right date
            // would pass the next check but not this one.
            EXPECT_EQ(v.metaType().id(), QMetaType::QDateTime);
            EXPECT_EQ(v.toDateTime(), expected[r]);
        } else {
            EXPECT_TRUE(v.isNull());
        }
        // Reading through field must agree with value, on null as well as on the date.
        EXPECT_EQ(m.field(r, QStringLiteral("Vencimento")).isNull(), !expected[r].isValid());
        EXPECT_EQ(m.field(r, QStringLiteral("Vencimento")).asDateTime(), expected[r]);
    }
    // a date set by the program sorts among the stored ones
    m.setValue(m.appendRow(), 1, QDate(2024, 1, 3));
    // The appended row is the last one, so rowCount() - 1 still finds it until the sort moves it.
    m.setValue(m.rowCount() - 1, 0, QStringLiteral("i"));
    // The rows without a date come first and tie, so the name decides: e, f, g. A plain date
    // counts as midnight, which puts i (3 January) before c (the same day at 08:00).
    m.sort({{1, false}, {0, false}});
    QStringList order;
    for (int r = 0; r < m.rowCount(); ++r)
        order << m.value(r, 0).toString();
    EXPECT_EQ(order, (QStringList{"e", "f", "g", "h", "a", "b", "i", "c", "d"}));
    m.sort({{1, true}});
    EXPECT_EQ(m.value(0, 0).toString(), QStringLiteral("d"));
    // The nine rows now run d, c, i, b, a, h and then the three nulls. Midnight of 2 January is a,
    // at index 4 = 9 - 5; the text with 10:30:15 finds b, at index 3 = 9 - 6.
    EXPECT_EQ(m.locate(QStringLiteral("Vencimento"), QDate(2024, 1, 2)), m.rowCount() - 5);
    EXPECT_EQ(m.locate(QStringLiteral("Vencimento"), QStringLiteral("2024-01-02 10:30:15")), m.rowCount() - 6);
}

TEST(MemTableDates, ReadAsTheCodecReadsThemWhereSummerTimeSkipsMidnight)
{
    {
        // Declared first in the block, so it is destroyed last, after the database and the tables
        // that work with local times.
        FusoHorario fuso("America/Sao_Paulo");
        TestEnv env;
        env.createDm();
        // In São Paulo clocks went from 00:00 to 01:00 on 4 November 2018, so the second and third
        // times do not exist there. On 16 February 2019 the hour from 23:00 ran twice, so 23:30 is
        // ambiguous.
        const QStringList texts = {"2018-11-03 23:59:59", "2018-11-04 00:00:00", "2018-11-04 00:30:00",
                                   "2018-11-04 01:00:00", "2018-11-05 00:00:00", "2019-02-16 23:30:00"};
        for (int i = 0; i < texts.size(); ++i)
            env.exec(QStringLiteral("INSERT INTO Cheque (Nome, Vencimento) VALUES ('%1', '%2')").arg(i).arg(texts[i]));
        Query q(QStringLiteral("SELECT Nome, Vencimento FROM Cheque ORDER BY Nome"));
        q.open();
        // Two ways in: loaded takes the texts from the query, set is given them one by one. Both
        // must read as the codec does.
        MemTable loaded, set;
        loaded.loadFrom(q);
        set.addColumn(QStringLiteral("D"), ColType::DateTime);
        for (const QString& t : texts)
            set.setValue(set.appendRow(), 0, t);
        for (int r = 0; r < texts.size(); ++r) {
            QDateTime direct = DateCodec::fromDb(texts[r]);
            // The codec decides what is right: a text it cannot read is expected as a null value,
            // not as an invalid date.
            QVariant expected = direct.isValid() ? QVariant(direct) : QVariant();
            EXPECT_EQ(loaded.value(r, 1), expected) << texts[r].toStdString();
            EXPECT_EQ(set.value(r, 0), expected) << texts[r].toStdString();
        }
        // sorted as the stored texts are (a time that summer time skips has no
        // instant of its own to order by)
        loaded.sort({{1, true}});
        // The rows were loaded in ascending order already; the descending sort before this one
        // makes sure there is something to put back.
        loaded.sort({{1, false}});
        for (int r = 0; r < loaded.rowCount(); ++r)
            EXPECT_EQ(loaded.value(r, 0).toString(), QString::number(r));
    }
}

TEST(MemTableDates, TakingTheRowsOverGivesTheSameTable)
{
    TestEnv env;
    env.createDm();
    env.exec("INSERT INTO Cheque (Nome, Valor, Vencimento) VALUES ('Érica', 10.5, '2024-01-02 00:00:00'),"
             "('ana', 0.25, 'abc'), ('Bruno', NULL, NULL)");
    Query q(QStringLiteral("SELECT Nome, Valor, Vencimento FROM Cheque ORDER BY id"));
    q.open();
    MemTable copied, taken;
    // Loading from an lvalue leaves the query open with its rows, which the next line needs.
    copied.loadFrom(q);
    // Moving the query in hands its rows over and leaves it closed. The copy has to come first, as
    // nothing is left to read afterwards.
    taken.loadFrom(std::move(q));
    EXPECT_FALSE(q.isOpen());
    ASSERT_EQ(taken.columnCount(), copied.columnCount());
    ASSERT_EQ(taken.rowCount(), 3);
    // Types are compared as well as values, over a number, an unreadable date and nulls.
    for (int c = 0; c < copied.columnCount(); ++c) {
        EXPECT_EQ(taken.column(c).type, copied.column(c).type);
        for (int r = 0; r < copied.rowCount(); ++r)
            EXPECT_EQ(taken.value(r, c), copied.value(r, c)) << r << "," << c;
    }
    // Raw amounts carry four decimals: 10.5 + 0.25 = 10.75 is 107500. The null adds nothing.
    EXPECT_EQ(taken.sum(QStringLiteral("Valor")), Currency::fromRaw(107500));
}
