// The store of MemTable: each type with its nulls, texts empty and long, money at
// its bounds, dates where summer time skips midnight, the sort's ties and stability,
// rows removed, and a statement read straight into the columns.

#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/DateCodec.h"
#include "base/db/DbError.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>

namespace {

// the same value, of the same type (a date-time also at the same offset)
void expectSame(const QVariant& got, const QVariant& want, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(got.isValid(), want.isValid());
    // For an expected null, validity is the whole comparison; there is no type or content to look
    // at.
    if (!want.isValid())
        return;
    // The type counts as well as the value, so a 32-bit 42 does not pass for the 64-bit one that
    // was set.
    EXPECT_EQ(got.metaType(), want.metaType());
    // Compared as raw integers, so no rounding can hide a difference in the last decimal place.
    if (want.metaType() == QMetaType::fromType<Currency>()) {
        EXPECT_EQ(got.value<Currency>().raw(), want.value<Currency>().raw());
    } else if (want.metaType().id() == QMetaType::QDateTime) {
        // Equal date-times need only be the same instant: 13:14:15 in UTC equals 10:14:15 at three
        // hours behind it. The checks on date, time, spec and offset tell those two apart.
        const QDateTime g = got.toDateTime(), w = want.toDateTime();
        EXPECT_EQ(g, w);
        EXPECT_EQ(g.date(), w.date());
        EXPECT_EQ(g.time(), w.time());
        EXPECT_EQ(g.timeSpec(), w.timeSpec());
        EXPECT_EQ(g.offsetFromUtc(), w.offsetFromUtc());
    } else {
        EXPECT_EQ(got, want);
    }
}

// Raw money counts ten-thousandths, so 105000 is 10.50.
QVariant money(int64_t raw) { return QVariant::fromValue(Currency::fromRaw(raw)); }

// Columns take their index from the order in the list, which is how the tests address them.
MemTable withColumns(std::initializer_list<std::pair<const char*, ColType>> columns)
{
    MemTable m;
    for (const auto& [name, type] : columns)
        m.addColumn(QString::fromLatin1(name), type);
    return m;
}

// A value put into a column of the given type and what must be read back, which differs when the
// column converts it.
struct SetCase {
    const char* what;
    ColType type;
    QVariant set;
    QVariant read;   // invalid: a null
};

std::vector<SetCase> setCases()
{
    // Each of these characters takes two bytes in UTF-8, so the text is 400000 bytes long there.
    const QString longo(200000, QChar(u'ç'));
    const int64_t maxRaw = std::numeric_limits<int64_t>::max(), minRaw = std::numeric_limits<int64_t>::min();
    const QDateTime ms(QDate(2024, 3, 1), QTime(13, 14, 15, 678));
    const QDateTime utc(QDate(2024, 3, 1), QTime(13, 14, 15), Qt::UTC);
    const QDateTime offset(QDate(2024, 3, 1), QTime(13, 14, 15), QTimeZone(-3 * 3600));
    // A column converts what it is given. The number 10.5 in a money column reads as raw 105000,
    // the integer 5 in a boolean column as true, and a plain date as a date-time at midnight. Text
    // that is no date, or names a day such as 30 February, reads as null instead of raising an
    // error. Date-times in UTC or at an offset keep that form.
    return {
        {"integer", ColType::Integer, qint64(42), qint64(42)},
        {"integer from text", ColType::Integer, QStringLiteral("17"), qint64(17)},
        {"integer at its top", ColType::Integer, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {"integer at its bottom", ColType::Integer, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
        {"integer null", ColType::Integer, QVariant(), QVariant()},
        {"money", ColType::Money, 10.5, money(105000)},
        {"money from text", ColType::Money, QStringLiteral("1.234,56"), money(12345600)},
        {"money at the largest amount typed", ColType::Money, money(999999999999999), money(999999999999999)},
        {"money at the most negative typed", ColType::Money, money(-999999999999999), money(-999999999999999)},
        {"money at its raw top", ColType::Money, money(maxRaw), money(maxRaw)},
        {"money at its raw bottom", ColType::Money, money(minRaw), money(minRaw)},
        {"money zero", ColType::Money, money(0), money(0)},
        {"money null", ColType::Money, QVariant(), QVariant()},
        {"real", ColType::Float, 2.75, 2.75},
        {"real from integer", ColType::Float, qint64(3), 3.0},
        {"real null", ColType::Float, QVariant(), QVariant()},
        {"boolean true", ColType::Boolean, true, true},
        {"boolean from integer", ColType::Boolean, qint64(5), true},
        {"boolean false", ColType::Boolean, false, false},
        {"boolean null", ColType::Boolean, QVariant(), QVariant()},
        {"text", ColType::String, QStringLiteral("Conceição"), QStringLiteral("Conceição")},
        {"text empty", ColType::String, QString(QLatin1String("")), QString(QLatin1String(""))},
        {"text long", ColType::String, longo, longo},
        {"text of one to four bytes a character", ColType::String, QString::fromUtf16(u"a\u00e7\u20ac\U0001F600z"),
         QString::fromUtf16(u"a\u00e7\u20ac\U0001F600z")},
        {"text with a lone surrogate", ColType::String, QString::fromUtf16(u"a") + QChar(0xD800) + QStringLiteral("b"),
         QString::fromUtf16(u"a") + QChar(0xD800) + QStringLiteral("b")},
        {"text ending in a lone surrogate", ColType::String, QStringLiteral("c") + QChar(0xDBFF),
         QStringLiteral("c") + QChar(0xDBFF)},
        {"text from integer", ColType::String, qint64(12), QStringLiteral("12")},
        {"text null", ColType::String, QVariant(), QVariant()},
        {"date stored text", ColType::DateTime, QStringLiteral("2024-01-02 10:30:15"),
         QDateTime(QDate(2024, 1, 2), QTime(10, 30, 15))},
        {"date short text", ColType::Date, QStringLiteral("2024-01-04"), QDateTime(QDate(2024, 1, 4), QTime(0, 0))},
        {"date from a date", ColType::Date, QDate(2024, 1, 5), QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
        {"date-time with milliseconds", ColType::DateTime, ms, ms},
        {"date-time in UTC", ColType::DateTime, utc, utc},
        {"date-time at an offset", ColType::DateTime, offset, offset},
        {"date not a date", ColType::DateTime, QStringLiteral("abc"), QVariant()},
        {"date that does not exist", ColType::DateTime, QStringLiteral("2024-02-30 00:00:00"), QVariant()},
        {"date null", ColType::DateTime, QVariant(), QVariant()},
        {"blob", ColType::Blob, QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3)},
        {"blob null", ColType::Blob, QVariant(), QVariant()},
    };
}

TEST(MemTableStore, EachTypeSetAndReadBack)
{
    ScopedClock relogio(QDate(2024, 6, 1));
    for (const SetCase& c : setCases()) {
        MemTable m;
        m.addColumn(QStringLiteral("V"), c.type);
        // A second column, to show that writing or clearing the first leaves its neighbour alone.
        m.addColumn(QStringLiteral("Outro"), ColType::String);
        const int r = m.appendRow();
        EXPECT_FALSE(m.value(r, 0).isValid()) << c.what;   // a new row is null
        m.setValue(r, 0, c.set);
        m.setValue(r, 1, QStringLiteral("fica"));
        expectSame(m.value(r, 0), c.read, c.what);
        // The field's own null test must agree with the validity of the value.
        EXPECT_EQ(m.field(r, QStringLiteral("V")).isNull(), !c.read.isValid()) << c.what;
        EXPECT_EQ(m.value(r, 1).toString(), QStringLiteral("fica")) << c.what;
        // set back to null
        m.setValue(r, 0, QVariant());
        EXPECT_FALSE(m.value(r, 0).isValid()) << c.what;
    }
}

TEST(MemTableStore, SummerTimeMidnightsReadBackAsSet)
{
    // (the hour before 2019-02-17 happened twice there: which of the two a time in it
    // reads as is the C library's choice, so none is tried)
    ScopedClock relogio(QDate(2018, 11, 1));
    // The summer-time cases depend on this zone, so it is set before any date-time is made.
    FusoHorario fuso("America/Sao_Paulo");
    // In this zone the clocks went from 00:00 to 01:00 on 2018-11-04, so the second and third
    // times do not exist on the wall clock. On 2019-02-17 they went back at midnight, and the list
    // steps over the repeated hour from 23:00 to 24:00.
    const QStringList texts = {"2018-11-03 23:59:59", "2018-11-04 00:00:00", "2018-11-04 00:30:00",
                               "2018-11-04 01:00:00", "2019-02-16 22:59:59", "2019-02-17 00:00:00",
                               "2019-02-17 00:30:00"};
    MemTable m;
    m.addColumn(QStringLiteral("D"), ColType::DateTime);
    // Each text fills three rows, so text i sits at rows 3i, 3i + 1 and 3i + 2.
    for (const QString& t : texts) {
        m.setValue(m.appendRow(), 0, t);                                     // as stored
        m.setValue(m.appendRow(), 0, DateCodec::fromDb(t));                  // as a date-time read
        m.setValue(m.appendRow(), 0, DateCodec::fromDb(t).toUTC());          // the same instant in UTC
    }
    for (int i = 0; i < texts.size(); ++i) {
        const QDateTime read = DateCodec::fromDb(texts[i]);
        ASSERT_TRUE(read.isValid());
        expectSame(m.value(3 * i, 0), read, texts[i].toStdString());
        expectSame(m.value(3 * i + 1, 0), read, texts[i].toStdString());
        // The cell set in UTC must come back in UTC, not turned into local time.
        expectSame(m.value(3 * i + 2, 0), read.toUTC(), texts[i].toStdString());
    }
    // a skipped midnight keeps its date and time
    EXPECT_EQ(m.value(3, 0).toDateTime().time(), QTime(0, 0));
    // Row 3 is the first of the three rows of texts[1], the skipped midnight set as text.
    EXPECT_EQ(m.value(3, 0).toDateTime().date(), QDate(2018, 11, 4));
    // with a UTC cell among them, every cell orders as its instant (stably)
    m.sort({{0, false}});
    for (int r = 1; r < m.rowCount(); ++r)
        EXPECT_LE(m.value(r - 1, 0).toDateTime().toMSecsSinceEpoch(), m.value(r, 0).toDateTime().toMSecsSinceEpoch());
    // The three forms of 23:59:59 take rows 0 to 2, so the first midnight is at row 3.
    EXPECT_EQ(m.locate(QStringLiteral("D"), QStringLiteral("2018-11-04 00:00:00")), 3);
}

// Reference order: the rows' values compared as MemTable::compareValues does, stably.
std::vector<int> referenceOrder(const MemTable& m, const std::vector<MemTable::SortKey>& keys)
{
    // Entry n of the result is the present row that belongs at place n. The table itself is not
    // touched.
    std::vector<int> order(size_t(m.rowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const auto& k : keys) {
            // For a descending key the test of the sign is turned round, not the finished order,
            // so that equal rows still keep their order.
            const int c = MemTable::compareValues(m.value(a, k.column), m.value(b, k.column), m.column(k.column).type);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        // Rows equal under every key are not less than each other, which makes the stable sort
        // keep them as they were. With no keys at all the order is unchanged.
        return false;
    });
    return order;
}

TEST(MemTableStore, SortIsStableWithTiesNullsAndLongSharedPrefixes)
{
    ScopedClock relogio(QDate(2024, 6, 1));
    // Many of these share a long beginning or differ by case, accent or last letter, so a
    // comparison that stops early or looks at bytes alone would give another order.
    const QStringList textos = {"",
                                "Emitente 1",
                                "Emitente 10",
                                "Emitente 100",
                                "emitente 10",
                                "Émitente 10",
                                "Emitente número 1",
                                "Emitente número 1 e mais um pedaço bem comprido",
                                "Emitente número 1 e mais um pedaço bem comprida",
                                "a",
                                "A",
                                "á"};
    // Serves both as raw money and as integers, with the two ends of the 64-bit range included;
    // comparing by subtraction would overflow on them.
    const qint64 numeros[] = {std::numeric_limits<qint64>::min(), -1, 0, 1, 7, std::numeric_limits<qint64>::max()};
    // A fixed seed gives the same rows on each run, so a failure can be repeated.
    QRandomGenerator rng(35);
    MemTable m = withColumns({{"T", ColType::String}, {"V", ColType::Money}, {"D", ColType::DateTime},
                              {"N", ColType::Integer}, {"F", ColType::Float}, {"Id", ColType::Integer}});
    // About one cell in eight is left null, and 600 rows drawn from a few values give many ties.
    // Id is set in each row and is unique, which makes the order of tied rows visible.
    for (int i = 0; i < 600; ++i) {
        const int r = m.appendRow();
        if (rng.bounded(8))
            m.setValue(r, 0, textos[rng.bounded(int(textos.size()))]);
        if (rng.bounded(8))
            m.setValue(r, 1, money(numeros[rng.bounded(6)]));
        if (rng.bounded(8))
            m.setValue(r, 2, QDate(2024, 1, 1).addDays(rng.bounded(5)));
        if (rng.bounded(8))
            m.setValue(r, 3, numeros[rng.bounded(6)]);
        if (rng.bounded(8))
            m.setValue(r, 4, rng.bounded(3) - 1.5);
        m.setValue(r, 5, i);
    }
    const std::vector<std::vector<MemTable::SortKey>> sorts = {
        {{0, false}}, {{0, true}}, {{1, false}}, {{1, true}}, {{2, false}}, {{2, true}}, {{3, false}},
        {{3, true}},  {{4, false}}, {{4, true}}, {{0, false}, {1, true}}, {{1, false}, {0, true}, {2, false}},
        {{2, true}, {3, false}, {0, false}}, {{5, true}}, {},
    };
    // The table is not reset between sorts: each one starts from the order the last one left, and
    // ties must keep that order.
    for (const auto& keys : sorts) {
        // Ids by present row, read before the sort because referenceOrder() answers in present row
        // numbers.
        std::vector<int> ids;
        for (int r = 0; r < m.rowCount(); ++r)
            ids.push_back(m.value(r, 5).toInt());
        std::vector<int> expected;
        // Has to run before m.sort(), which moves the rows it reads.
        for (int r : referenceOrder(m, keys))
            expected.push_back(ids[size_t(r)]);
        m.sort(keys);
        std::vector<int> got;
        for (int r = 0; r < m.rowCount(); ++r)
            got.push_back(m.value(r, 5).toInt());
        EXPECT_EQ(got, expected) << "keys " << keys.size() << " first " << (keys.empty() ? -1 : keys[0].column);
    }
}

TEST(MemTableStore, RowsRemovedLeaveTheOthersWhole)
{
    MemTable m = withColumns({{"T", ColType::String}, {"V", ColType::Money}, {"D", ColType::DateTime},
                              {"B", ColType::Blob}});
    // Row i can be told by each column: its number in the text, i as the amount (null for 0, 3, 6
    // and 9), day 1 + i and a blob of i bytes.
    for (int i = 0; i < 10; ++i) {
        const int r = m.appendRow();
        m.setValue(r, 0, QStringLiteral("linha %1").arg(i));
        if (i % 3)
            m.setValue(r, 1, money(i * 10000));
        m.setValue(r, 2, QDateTime(QDate(2024, 1, 1 + i), QTime(0, 0), Qt::UTC));
        m.setValue(r, 3, QByteArray(i, 'x'));
    }
    m.removeRow(9);
    m.removeRow(0);
    // With 9 and 0 gone the rows are 1 to 8, so row 4 holds number 5.
    m.removeRow(4);   // "linha 5"
    // Row numbers below zero or past the end are ignored; the count of 7 below depends on it.
    m.removeRow(-1);
    m.removeRow(99);
    const int kept[] = {1, 2, 3, 4, 6, 7, 8};
    ASSERT_EQ(m.rowCount(), 7);
    // Adds up 1, 2, 4, 7 and 8, so the sum over the rows left must be 22.
    Currency total;
    for (int r = 0; r < 7; ++r) {
        const int i = kept[r];
        EXPECT_EQ(m.value(r, 0).toString(), QStringLiteral("linha %1").arg(i));
        EXPECT_EQ(m.value(r, 1).isValid(), i % 3 != 0);
        EXPECT_EQ(m.value(r, 2).toDateTime(), QDateTime(QDate(2024, 1, 1 + i), QTime(0, 0), Qt::UTC));
        EXPECT_EQ(m.value(r, 3).toByteArray(), QByteArray(i, 'x'));
        if (i % 3)
            total += Currency::fromRaw(i * 10000);
    }
    EXPECT_EQ(m.sum(QStringLiteral("V")), total);
    // The search ignores case. Number 6 moved up to row 4 when 0 and 5 were removed.
    EXPECT_EQ(m.locate(QStringLiteral("T"), QStringLiteral("LINHA 6")), 4);
    EXPECT_EQ(m.locate(QStringLiteral("T"), QStringLiteral("linha 5")), -1);
    EXPECT_EQ(m.locate(QStringLiteral("V"), QVariant()), 2);   // "linha 3", the first null
    // A row added after removals must start null, with nothing left over from a removed one.
    const int r = m.appendRow();
    EXPECT_FALSE(m.value(r, 0).isValid());
    EXPECT_FALSE(m.value(r, 2).isValid());
    // Clearing drops the rows but keeps the four columns.
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 4);
}

TEST(MemTableStore, SortedThenEditedRemovedAndAppendedAsAPlainListWould)
{
    // the same steps on a plain list of (text, amount) pairs
    struct Linha {
        QString texto;
        qint64 valor;
    };
    // The model to compare with: each step is done to this list and to the table, and the two must
    // agree row by row afterwards.
    std::vector<Linha> lista;
    MemTable m = withColumns({{"T", ColType::String}, {"V", ColType::Money}});
    QRandomGenerator rng(7);
    // A failed ASSERT leaves just this lambda, so the loop goes on; the step number in the message
    // shows where the two first parted.
    auto confere = [&](int passo) {
        ASSERT_EQ(m.rowCount(), int(lista.size())) << passo;
        for (int r = 0; r < m.rowCount(); ++r) {
            EXPECT_EQ(m.value(r, 0).toString(), lista[size_t(r)].texto) << passo << " row " << r;
            EXPECT_EQ(m.value(r, 1).value<Currency>().raw(), lista[size_t(r)].valor) << passo << " row " << r;
        }
    };
    for (int passo = 0; passo < 300; ++passo) {
        const int n = int(lista.size());
        // One draw of five picks the step: append, remove, rewrite a text, sort by amount, or
        // search.
        switch (rng.bounded(5)) {
        case 0: {
            // Twenty texts and fifty amounts are few enough for repeats, which the search and the
            // sort need for ties.
            const Linha l{QStringLiteral("t%1").arg(rng.bounded(20)), qint64(rng.bounded(50))};
            const int r = m.appendRow();
            m.setValue(r, 0, l.texto);
            m.setValue(r, 1, money(l.valor));
            lista.push_back(l);
            break;
        }
        case 1:
            // An empty list has no row to draw, so the step is skipped.
            if (n) {
                const int r = int(rng.bounded(n));
                m.removeRow(r);
                lista.erase(lista.begin() + r);
            }
            break;
        case 2:
            if (n) {
                const int r = int(rng.bounded(n));
                // The step number makes the new text differ from those written in other steps.
                lista[size_t(r)].texto = QStringLiteral("novo %1").arg(passo);
                m.setValue(r, 0, lista[size_t(r)].texto);
            }
            break;
        case 3: {
            const bool desc = rng.bounded(2);
            m.sort({{1, desc}});
            // This must be a stable sort too, or rows of equal amount could differ from the table
            // without either being wrong.
            std::stable_sort(lista.begin(), lista.end(),
                             [&](const Linha& a, const Linha& b) { return desc ? a.valor > b.valor : a.valor < b.valor; });
            break;
        }
        default:
            if (n) {
                const QString alvo = lista[size_t(rng.bounded(n))].texto;
                int esperado = -1;
                // Stops at the first match, because the same text may stand in several rows and
                // locate() must give the earliest.
                for (int r = 0; r < n && esperado < 0; ++r)
                    if (lista[size_t(r)].texto == alvo)
                        esperado = r;
                EXPECT_EQ(m.locate(QStringLiteral("T"), alvo), esperado) << passo;
            }
            break;
        }
        confere(passo);
    }
}

TEST(MemTableStore, TextsRewrittenManyTimesKeepTheirNeighbours)
{
    MemTable m;
    m.addColumn(QStringLiteral("T"), ColType::String);
    for (int i = 0; i < 50; ++i)
        m.setValue(m.appendRow(), 0, QStringLiteral("fixo %1").arg(i));
    const QString grande(100000, QChar(u'x'));
    // Row 25 is written forty times with 100000 characters and more. Only the last writing, ending
    // in 39, may remain, and the 49 other texts must be untouched.
    for (int vez = 0; vez < 40; ++vez)
        m.setValue(25, 0, grande + QString::number(vez));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(m.value(i, 0).toString(), i == 25 ? grande + QStringLiteral("39") : QStringLiteral("fixo %1").arg(i));
}

TEST(MemTableStore, ATypeChangedAfterFillingKeepsTheValues)
{
    MemTable m;
    m.addColumn(QStringLiteral("Juro"), ColType::Float);
    // Three reals are stored, then a null row, before the column is called money.
    for (double v : {2.5, 0.125, -1.0})
        m.setValue(m.appendRow(), 0, v);
    m.appendRow();
    // Changes the declared type on a column that already holds reals; the cells are not written
    // again.
    m.column(0).type = ColType::Money;
    // Cells filled earlier still read as the real number they were set to.
    EXPECT_EQ(m.value(0, 0), QVariant(2.5));
    EXPECT_FALSE(m.value(3, 0).isValid());
    // 2.5 + 0.125 - 1.0 = 1.625, raw 16250; the null row adds nothing.
    EXPECT_EQ(m.sum(QStringLiteral("Juro")), Currency::fromRaw(16250));
    // A value set after the change follows the new type and reads back as Currency.
    m.setValue(3, 0, QStringLiteral("3,5"));
    EXPECT_EQ(m.value(3, 0).value<Currency>(), Currency::fromRaw(35000));
    // Old cells and the new one sort together by amount: -1, 0.125, 2.5, 3.5. The checks use
    // fromVariant() because the cells may hold different types.
    m.sort({{0, false}});
    EXPECT_EQ(Currency::fromVariant(m.value(0, 0)), Currency::fromRaw(-10000));
    EXPECT_EQ(Currency::fromVariant(m.value(3, 0)), Currency::fromRaw(35000));
}

// A column whose rows are all alike (null, zero, one text) until one row differs, at the
// first row, the last or none; set while rows are added or after them all.
struct AlikeCase {
    const char* what;
    ColType type;
    QVariant alike;   // invalid: null
    QVariant other;   // what the differing row holds
    // With -1 the value in other is never used.
    int where;        // the differing row; -1 for none
};

std::vector<AlikeCase> alikeCases()
{
    // Made when the function is called, so the caller must have set the time zone by then.
    const QDateTime summer = DateCodec::fromDb(QStringLiteral("2018-11-04 00:30:00"));   // a midnight summer time skips
    // The differing row lies at the start, in the middle or at the end of the six. Some cases go
    // from null to a value and others from a value to null, so both changes are met.
    return {
        {"all null integers", ColType::Integer, QVariant(), qint64(1), -1},
        {"integer late", ColType::Integer, QVariant(), qint64(7), 5},
        {"integer first", ColType::Integer, QVariant(), qint64(-7), 0},
        {"zero money, one amount late", ColType::Money, money(0), money(123400), 5},
        {"zero money throughout", ColType::Money, money(0), money(0), -1},
        {"money then a null", ColType::Money, money(50000), QVariant(), 3},
        {"empty texts, one written late", ColType::String, QString(QLatin1String("")), QStringLiteral("Conceição"), 5},
        {"one text throughout", ColType::String, QStringLiteral("Brandão"), QVariant(), -1},
        {"text then an empty one", ColType::String, QStringLiteral("Gusmão"), QString(QLatin1String("")), 2},
        {"texts of two-, three- and four-byte characters", ColType::String, QStringLiteral("ç€\U0001F600a"),
         QStringLiteral("ç€\U0001F600"), 2},
        {"null dates, one where summer time skips midnight", ColType::DateTime, QVariant(), summer, 5},
        {"one date, one null", ColType::Date, QDateTime(QDate(2024, 1, 5), QTime(0, 0)), QVariant(), 4},
        {"zero reals, one other", ColType::Float, 0.0, -2.5, 1},
        {"null booleans, one true", ColType::Boolean, QVariant(), true, 3},
        {"null blobs, one late", ColType::Blob, QVariant(), QByteArray("\x00\x01", 2), 5},
    };
}

TEST(MemTableStore, ColumnsAlikeUntilLateReadSortAndRemoveAsEachRowWasSet)
{
    ScopedClock relogio(QDate(2024, 6, 1));
    FusoHorario fuso("America/Sao_Paulo");
    const int rows = 6;
    for (const AlikeCase& c : alikeCases()) {
        // Each case runs twice: the column filled while rows are added, and filled after all six
        // exist.
        for (const bool afterAll : {false, true}) {
            const std::string what = std::string(c.what) + (afterAll ? ", set after every row" : ", set as added");
            // The expected cells by original row, which the checks below index through the key.
            std::vector<QVariant> want(rows, c.alike);
            if (c.where >= 0)
                want[size_t(c.where)] = c.other;
            MemTable m = withColumns({{"K", ColType::Integer}, {"V", c.type}});
            for (int r = 0; r < rows; ++r) {
                m.appendRow();
                // Multiplying by 5 modulo 6 undoes itself, so the same formula gives the key of a
                // row and the row of a key. Row 4 has key 20 % 6 = 2, and key 2 was on row 10 % 6
                // = 4.
                m.setValue(r, 0, qint64((r * 5) % rows));   // 0 5 4 3 2 1
                if (!afterAll)
                    m.setValue(r, 1, want[size_t(r)]);
            }
            // The loop does not run at all when the cells were already set on the way.
            for (int r = 0; afterAll && r < rows; ++r)
                m.setValue(r, 1, want[size_t(r)]);
            for (int r = 0; r < rows; ++r)
                expectSame(m.value(r, 1), want[size_t(r)], what + " row " + std::to_string(r));
            // sorted by the key, the cells follow their rows
            m.sort({{0, false}});
            for (int r = 0; r < rows; ++r) {
                const int origem = (r * 5) % rows;   // key r sits on row (r * 5) % 6
                expectSame(m.value(r, 1), want[size_t(origem)], what + " sorted row " + std::to_string(r));
            }
            // sorted by the column itself: stable, nulls first
            m.sort({{1, false}, {0, false}});
            std::vector<int> order(rows);
            std::iota(order.begin(), order.end(), 0);   // by key now
            // Finds what a row should hold from its key, by way of its original row.
            auto cell = [&](int key) { return want[size_t((key * 5) % rows)]; };
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return MemTable::compareValues(cell(a), cell(b), c.type) < 0;
            });
            for (int r = 0; r < rows; ++r) {
                EXPECT_EQ(m.value(r, 0).toLongLong(), order[size_t(r)]) << what << " by itself, row " << r;
                expectSame(m.value(r, 1), cell(order[size_t(r)]), what + " by itself, row " + std::to_string(r));
            }
            // rows removed, one appended: null, the others whole
            std::vector<QVariant> left;
            // Read from the table itself, whose order was checked just above, as the starting
            // point for the removals.
            for (int r = 0; r < rows; ++r)
                left.push_back(m.value(r, 1));
            m.removeRow(0);
            left.erase(left.begin());
            // Counted after the first removal, so this is the row that stood at 3. Two rows out
            // and one in leaves five.
            m.removeRow(2);
            left.erase(left.begin() + 2);
            // The appended row must be null even where the rest of the column shares one value.
            left.push_back(QVariant());
            m.appendRow();
            ASSERT_EQ(m.rowCount(), int(left.size())) << what;
            for (int r = 0; r < m.rowCount(); ++r)
                expectSame(m.value(r, 1), left[size_t(r)], what + " after removal, row " + std::to_string(r));
            // the sum of money over the rows left
            if (c.type == ColType::Money) {
                Currency total;
                for (const QVariant& v : left)
                    total += Currency::fromVariant(v);
                EXPECT_EQ(m.sum(QStringLiteral("V")), total) << what;
            }
        }
    }
}

// A table of awkward values for the loading tests, made anew for each of them. Its rows are used
// by id, and ids 1, 2, 3 and 8 have a part of their own in the tests below.
class MemTableLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        // SQLite takes the declared types as a preference, so a column can also hold values of
        // other kinds, as several of the rows do.
        env.exec("CREATE TABLE Tipos (id INTEGER PRIMARY KEY, i INTEGER, m MONEY, f REAL, b BIT, "
                 "t TEXT(50) COLLATE PTBR, d DATETIME, x BLOB)");
        // Row 2 is null but for its id. Row 3 holds the smallest 64-bit integer, whose abs()
        // overflows and makes a statement fail part way; the failure tests count on it. Row 4
        // takes a text of 5000 accented letters in place of %1. Rows 5 to 7 put texts, reals and
        // blobs into columns declared for something else.
        env.exec(QStringLiteral(
                     "INSERT INTO Tipos VALUES (1, 5, 10.5, 1.25, 1, 'Conceição', '2024-01-02 00:00:00', x'00ff'),"
                     "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                     "(3, -9223372036854775808, 99999999999.9999, -0.5, 0, '', '2018-11-04 00:00:00', x''),"
                     "(4, 9223372036854775807, -99999999999.9999, 1e300, 7, '%1', '2024-01-03T08:00:00', NULL),"
                     "(5, '12', '3,25', 'abc', '1', 42, 'abc', 'texto'),"
                     "(6, 1.5, 2, 3, 0.0, 2.5, '2024-02-30 00:00:00', 7),"
                     "(7, 0, 0.00005, 0, 0, x'c3a7', '2019-02-16 23:30:00', 1.5),"
                     // texts of 4-byte characters, and bytes that are not UTF-8
                     "(8, 1, 1, 1, 1, CAST(x'f09f9880c3a7e282ac41' AS TEXT), NULL, NULL),"
                     "(9, 1, 1, 1, 1, CAST(x'c328e282' AS TEXT), NULL, NULL),"
                     "(10, 1, 1, 1, 1, CAST(x'eda080ff41c0af' AS TEXT), NULL, NULL),"
                     // one day in a row: other times, a time that is none, another form
                     "(11, 1, 1, 1, 1, 'a', '2024-01-02 08:00:00', NULL),"
                     "(12, 1, 1, 1, 1, 'a', '2024-01-02 25:00:00', NULL),"
                     "(13, 1, 1, 1, 1, 'a', '2024-01-02T09:00:00', NULL),"
                     "(14, 1, 1, 1, 1, 'a', '2024-01-02 23:59:59', NULL)")
                     .arg(QString(5000, QChar(u'á'))));
    }

    // Clock and time zone are declared before the environment, so they are set before the database
    // is opened and restored after it is gone.
    ScopedClock relogio{QDate(2024, 6, 1)};
    FusoHorario fuso{"America/Sao_Paulo"};
    TestEnv env;
};

TEST_F(MemTableLoad, StraightFromTheStatementAsFromTheQuery)
{
    // Covers plain columns, expressions with no declared type, a column that starts with nulls, a
    // result without rows, and columns that stay alike until row 14.
    for (const char* sql : {"SELECT * FROM Tipos ORDER BY id",
                            "SELECT id, i + 0 AS soma, t || '!' AS texto, f * 2 AS dobro, NULL AS nada, "
                            "x AS bytes FROM Tipos ORDER BY id",
                            "SELECT id, CASE WHEN id <= 2 THEN NULL ELSE f END AS talvez FROM Tipos ORDER BY id",
                            "SELECT * FROM Tipos WHERE id > 99",
                            // columns alike until their last row
                            "SELECT id, CAST(0 AS MONEY) AS zero, CASE WHEN id = 14 THEN m END AS tarde, "
                            "CASE WHEN id < 14 THEN '' ELSE t END AS vazio, CASE WHEN id = 14 THEN d END AS data "
                            "FROM Tipos ORDER BY id"}) {
        SCOPED_TRACE(sql);
        Query q{QString::fromLatin1(sql)};
        // Both ways of loading read the same statement: first copied from the open query, then
        // taken straight from the query handed over.
        q.open();
        MemTable copied;
        copied.loadFrom(q);
        // Closed first, so that the second load runs the statement again from its start.
        q.close();
        MemTable straight;
        straight.loadFrom(std::move(q));
        // The query object is still looked at after the move, to check that it was not left open.
        EXPECT_FALSE(q.isOpen());
        // Asserted, since the loops below use the counts of one table to index the other.
        ASSERT_EQ(straight.columnCount(), copied.columnCount());
        ASSERT_EQ(straight.rowCount(), copied.rowCount());
        for (int c = 0; c < copied.columnCount(); ++c) {
            EXPECT_EQ(straight.column(c).name, copied.column(c).name);
            EXPECT_EQ(straight.column(c).type, copied.column(c).type) << c;
            for (int r = 0; r < copied.rowCount(); ++r)
                expectSame(straight.value(r, c), copied.value(r, c),
                           std::to_string(r) + "," + copied.column(c).name.toStdString());
        }
        // The computed statements have no column m; the full one and the one without rows do, so
        // the sum of an empty table is compared as well.
        if (copied.columnIndex(QStringLiteral("m")) >= 0) {
            EXPECT_EQ(straight.sum(QStringLiteral("m")), copied.sum(QStringLiteral("m")));
        }
    }
}

TEST_F(MemTableLoad, IntoColumnsGivenBeforeAndAfterRowsAlreadyThere)
{
    MemTable m;
    m.addColumn(QStringLiteral("T"), ColType::String);
    // The statement has no field of this name, so its cells stay null in the loaded rows.
    m.addColumn(QStringLiteral("Sobra"), ColType::Integer);
    m.addColumn(QStringLiteral("M"), ColType::Money);
    m.setValue(m.appendRow(), 0, QStringLiteral("antes"));
    // Fields go to columns by name, whatever their order or case: t into T and m into M. The id
    // has no column here and is dropped, not added.
    m.loadFrom(Query(QStringLiteral("SELECT id, m, t FROM Tipos WHERE id IN (1, 2) ORDER BY id")));
    // The row from before plus the two loaded ones.
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.value(0, 0).toString(), QStringLiteral("antes"));
    EXPECT_EQ(m.value(1, 0).toString(), QStringLiteral("Conceição"));
    EXPECT_FALSE(m.value(1, 1).isValid());
    expectSame(m.value(1, 2), money(105000), "money");
    EXPECT_FALSE(m.value(2, 0).isValid());
}

TEST_F(MemTableLoad, CopiedAfterSortedRowsComeLastInTheStatementsOrder)
{
    MemTable m;
    m.addColumn(QStringLiteral("id"), ColType::Integer);
    m.addColumn(QStringLiteral("t"), ColType::String);
    for (qint64 id : {30, 10, 20})
        m.setValue(m.appendRow(), 0, id);
    // Sorting first makes the order of the rows differ from the order they were added in; the load
    // must still append at the end.
    m.sort({{0, false}});
    Query q(QStringLiteral("SELECT id, t FROM Tipos WHERE id IN (8, 1, 2) ORDER BY id DESC"));
    q.open();
    m.loadFrom(q);
    // The sorted 10, 20, 30 stay in front, followed by the statement's own descending ids.
    const std::vector<qint64> ids{10, 20, 30, 8, 2, 1};
    ASSERT_EQ(m.rowCount(), int(ids.size()));
    for (int r = 0; r < m.rowCount(); ++r)
        EXPECT_EQ(m.value(r, 0).toLongLong(), ids[size_t(r)]) << r;
    // The literal is split before the A because a hex escape takes in each hex digit that follows,
    // and A is one.
    EXPECT_EQ(m.value(3, 1).toString(), QString::fromUtf8("\xf0\x9f\x98\x80\xc3\xa7\xe2\x82\xac" "A"));
    EXPECT_FALSE(m.value(4, 1).isValid());
    EXPECT_EQ(m.value(5, 1).toString(), QStringLiteral("Conceição"));
    // Rows that were there before keep their null text; the load does not write into them.
    EXPECT_FALSE(m.value(0, 1).isValid());
}

TEST_F(MemTableLoad, ReloadedTheRowsAreTheStatementsAndAFailureKeepsTheOldOnes)
{
    MemTable m;
    // The title is given by hand, to show that a reload keeps the column definition and not just
    // its name.
    m.addColumn(QStringLiteral("t"), ColType::String, QStringLiteral("Texto"));
    m.addColumn(QStringLiteral("id"), ColType::Integer);
    for (int i = 0; i < 3; ++i)
        m.setValue(m.appendRow(), 0, QStringLiteral("velho"));
    m.sort({{1, true}});
    Query q(QStringLiteral("SELECT id, t FROM Tipos WHERE id IN (1, 3) ORDER BY id"));
    q.open();
    // Replaces the three old rows instead of adding to them, and closes the query, which was open
    // on entry.
    m.reloadFrom(q);
    EXPECT_FALSE(q.isOpen());
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.column(0).title, QStringLiteral("Texto"));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.value(0, 0).toString(), QStringLiteral("Conceição"));
    EXPECT_EQ(m.value(1, 0).toString(), QString());
    EXPECT_EQ(m.value(1, 1).toLongLong(), 3);
    // abs() fails on the third row, the smallest integer having no positive counterpart, so the
    // error comes after two rows were already read.
    q.setSql(QStringLiteral("SELECT id, abs(i) AS t FROM Tipos ORDER BY id"));
    EXPECT_THROW(m.reloadFrom(q), DbError);
    // Neither the two rows read before the error nor an empty table: the rows of the last good
    // load remain.
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.value(0, 0).toString(), QStringLiteral("Conceição"));
    // a table without columns takes the statement's
    MemTable sem;
    q.setSql(QStringLiteral("SELECT id, m FROM Tipos WHERE id = 1"));
    // The query is not opened here beforehand; reloadFrom() runs it itself.
    sem.reloadFrom(q);
    ASSERT_EQ(sem.columnCount(), 2);
    expectSame(sem.value(0, 1), money(105000), "money");
}

TEST_F(MemTableLoad, AStatementThatFailsLeavesTheTableAsItWas)
{
    MemTable m;
    // The failure comes at the third row, yet not even the columns taken from the statement may
    // stay.
    EXPECT_THROW(m.loadFrom(Query(QStringLiteral("SELECT id, abs(i) FROM Tipos ORDER BY id"))), DbError);
    EXPECT_EQ(m.columnCount(), 0);
    EXPECT_EQ(m.rowCount(), 0);
    m.addColumn(QStringLiteral("id"), ColType::Integer);
    m.setValue(m.appendRow(), 0, 1);
    // The row there before must survive alone, without the two that were read ahead of the error.
    EXPECT_THROW(m.loadFrom(Query(QStringLiteral("SELECT id, abs(i) FROM Tipos ORDER BY id"))), DbError);
    EXPECT_EQ(m.rowCount(), 1);
    // This one names a column that does not exist, so it fails before giving a row; the outcome
    // has to be the same.
    EXPECT_THROW(m.loadFrom(Query(QStringLiteral("SELECT nada FROM Tipos"))), DbError);
    EXPECT_EQ(m.rowCount(), 1);
}

} // namespace
