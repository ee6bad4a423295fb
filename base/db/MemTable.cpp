#include "base/db/MemTable.h"

#include "base/DateCodec.h"
#include "base/db/DbError.h"
#include "base/db/PtbrCollation.h"
#include "base/db/Query.h"

#include <QHash>
#include <algorithm>
#include <string>

namespace {

// A date cell read from the database keeps its stored text until it is read:
// a QDateTime per cell costs a look at the time zone. Only the plain stored
// form "yyyy-MM-dd hh:mm:ss" is kept as text; it orders as the dates do.
bool digits(const QChar* p, int n, int& out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        char16_t c = p[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

struct StoredDate {
    int y, mo, d, h, mi, s;
};

bool parseStoredDate(const QString& t, StoredDate& x)
{
    if (t.size() != 19)
        return false;
    const QChar* p = t.constData();
    if (p[4] != u'-' || p[7] != u'-' || p[10] != u' ' || p[13] != u':' || p[16] != u':')
        return false;
    return digits(p, 4, x.y) && digits(p + 5, 2, x.mo) && digits(p + 8, 2, x.d) && digits(p + 11, 2, x.h) &&
           digits(p + 14, 2, x.mi) && digits(p + 17, 2, x.s) && QDate::isValid(x.y, x.mo, x.d) &&
           QTime::isValid(x.h, x.mi, x.s);
}

} // namespace

void MemTable::addColumn(const MemColumn& column)
{
    columns_.push_back(column);
    for (auto& r : rows_)
        r.push_back(QVariant());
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
    rows_.clear();
    current_ = 0;
}

int MemTable::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

MemColumn* MemTable::columnByName(const QString& name)
{
    int i = columnIndex(name);
    return i < 0 ? nullptr : &columns_[size_t(i)];
}

void MemTable::clear()
{
    rows_.clear();
    current_ = 0;
}

int MemTable::appendRow()
{
    rows_.emplace_back(columns_.size());
    return int(rows_.size()) - 1;
}

void MemTable::removeRow(int row)
{
    if (row >= 0 && row < rowCount())
        rows_.erase(rows_.begin() + row);
}

QVariant MemTable::value(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QVariant();
    QVariant& v = rows_[size_t(row)][size_t(col)];
    if (v.metaType().id() == QMetaType::QString && isDateColumn(col)) {
        // read once: the cell keeps the date it reads as
        QDateTime dt = DateCodec::fromDb(v.toString());
        v = dt.isValid() ? QVariant(dt) : QVariant();
    }
    return v;
}

bool MemTable::isDateColumn(int col) const
{
    ColType t = columns_[size_t(col)].type;
    return t == ColType::Date || t == ColType::DateTime;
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
            StoredDate x;
            // every stored date-time reads as a valid one (DateCodec), also
            // a time that summer time skips
            if (parseStoredDate(v.toString(), x))
                return v;
        }
        QDateTime dt = DateCodec::fromVariant(v);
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

void MemTable::setValue(int row, int col, const QVariant& v)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        throw DbError(QStringLiteral("Posição inválida na lista."));
    rows_[size_t(row)][size_t(col)] = normalized(col, v);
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
    // an expression: judge by its value
    switch (sample.metaType().id()) {
    case QMetaType::LongLong: return ColType::Integer;
    case QMetaType::Double: return ColType::Float;
    case QMetaType::QByteArray: return ColType::Blob;
    default: return ColType::String;
    }
}

void MemTable::columnsFrom(const Query& q)
{
    for (int c = 0; c < q.fieldCount(); ++c) {
        QVariant sample;
        for (int r = 0; r < q.recordCount() && !sample.isValid(); ++r)
            if (!q.row(r)[size_t(c)].isNull())
                sample = q.row(r)[size_t(c)];
        MemColumn col;
        col.name = q.fieldNames()[c];
        col.type = typeFor(q.declType(c), sample);
        addColumn(col);
    }
}

void MemTable::loadFrom(const Query& q)
{
    if (columns_.empty())
        columnsFrom(q);
    std::vector<int> map(columns_.size(), -1);
    for (size_t i = 0; i < columns_.size(); ++i)
        map[i] = q.fieldIndex(columns_[i].name);
    rows_.reserve(rows_.size() + size_t(q.recordCount()));
    for (int r = 0; r < q.recordCount(); ++r) {
        std::vector<QVariant> row(columns_.size());
        const std::vector<QVariant>& from = q.row(r);
        for (size_t i = 0; i < columns_.size(); ++i)
            if (map[i] >= 0)
                row[i] = normalized(int(i), from[size_t(map[i])]);
        rows_.push_back(std::move(row));
    }
    current_ = 0;
}

void MemTable::loadFrom(Query&& q)
{
    if (!columns_.empty() || !rows_.empty()) {
        loadFrom(static_cast<const Query&>(q));
        q.close();
        return;
    }
    // the query's own columns, in its order: its rows become ours
    columnsFrom(q);
    rows_ = q.takeRows();
    const size_t cols = columns_.size();
    for (auto& row : rows_)
        for (size_t i = 0; i < cols; ++i)
            row[i] = normalized(int(i), row[i]);
    current_ = 0;
}

Currency MemTable::sum(const QString& name) const
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    Currency total;
    for (const auto& r : rows_)
        total += Currency::fromVariant(r[size_t(c)]);
    return total;
}

int MemTable::compareValues(const QVariant& a, const QVariant& b, ColType type)
{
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
        QByteArray x = a.toString().toUtf8(), y = b.toString().toUtf8();
        return PtbrCollation::compare(x.constData(), int(x.size()), y.constData(), int(y.size()));
    }
    }
}

namespace {

// One sort column's keys, computed once per sort.
struct SortColumn {
    enum Kind { Number, Real, Text } kind = Number;
    bool descending = false;
    std::vector<char> isNull;
    std::vector<qint64> number;
    std::vector<double> real;
    std::vector<std::string> text;

    int compare(size_t a, size_t b) const
    {
        if (isNull[a] || isNull[b])
            return isNull[a] == isNull[b] ? 0 : (isNull[a] ? -1 : 1);
        switch (kind) {
        case Number:
            return number[a] < number[b] ? -1 : (number[b] < number[a] ? 1 : 0);
        case Real:
            return real[a] < real[b] ? -1 : (real[a] > real[b] ? 1 : 0);
        case Text: {
            int c = text[a].compare(text[b]);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        }
        return 0;
    }
};

} // namespace

void MemTable::sort(const std::vector<SortKey>& keys, bool keepCurrent)
{
    const size_t n = rows_.size();
    std::vector<SortColumn> cols;
    for (const auto& k : keys) {
        if (k.column < 0 || k.column >= columnCount())
            continue;
        const size_t c = size_t(k.column);
        SortColumn sc;
        sc.descending = k.descending;
        sc.isNull.resize(n);
        for (size_t r = 0; r < n; ++r) {
            const QVariant& v = rows_[r][c];
            sc.isNull[r] = !v.isValid() || v.isNull();
        }
        switch (columns_[c].type) {
        case ColType::Money:
            sc.number.resize(n);
            for (size_t r = 0; r < n; ++r)
                if (!sc.isNull[r])
                    sc.number[r] = Currency::fromVariant(rows_[r][c]).raw();
            break;
        case ColType::Integer:
        case ColType::Boolean:
            sc.number.resize(n);
            for (size_t r = 0; r < n; ++r)
                if (!sc.isNull[r])
                    sc.number[r] = rows_[r][c].toLongLong();
            break;
        case ColType::Float:
            sc.kind = SortColumn::Real;
            sc.real.resize(n);
            for (size_t r = 0; r < n; ++r)
                if (!sc.isNull[r])
                    sc.real[r] = rows_[r][c].toDouble();
            break;
        case ColType::Date:
        case ColType::DateTime: {
            // stored texts and local date-times order as their wall-clock
            // digits (yyyyMMddhhmmsszzz); with a UTC date-time,
            // every cell is compared as the instant it reads as
            sc.number.resize(n);
            bool wallClock = true;
            for (size_t r = 0; r < n && wallClock; ++r) {
                if (sc.isNull[r])
                    continue;
                const QVariant& v = rows_[r][c];
                if (v.metaType().id() == QMetaType::QString) {
                    const QString& t = *static_cast<const QString*>(v.constData());
                    qint64 k = 0;
                    for (const QChar ch : t)
                        if (ch.unicode() >= '0' && ch.unicode() <= '9')
                            k = k * 10 + (ch.unicode() - '0');
                    sc.number[r] = k * 1000;
                } else if (v.metaType().id() == QMetaType::QDateTime &&
                           static_cast<const QDateTime*>(v.constData())->timeSpec() != Qt::UTC) {
                    // local, or a skipped local time read with the offset before the change
                    const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
                    const QDate d = dt.date();
                    const QTime t = dt.time();
                    sc.number[r] = ((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 +
                                    t.minute()) * 100000 + t.second() * 1000 + t.msec();
                } else {
                    wallClock = false;
                }
            }
            if (!wallClock)
                for (size_t r = 0; r < n; ++r)
                    if (!sc.isNull[r])
                        sc.number[r] = value(int(r), int(c)).toDateTime().toMSecsSinceEpoch();
            break;
        }
        default:
            sc.kind = SortColumn::Text;
            sc.text.resize(n);
            for (size_t r = 0; r < n; ++r) {
                if (sc.isNull[r])
                    continue;
                const QVariant& v = rows_[r][c];
                if (v.metaType().id() == QMetaType::QString)
                    PtbrCollation::sortKey(*static_cast<const QString*>(v.constData()), sc.text[r]);
                else
                    PtbrCollation::sortKey(v.toString(), sc.text[r]);
            }
            break;
        }
        cols.push_back(std::move(sc));
    }
    std::vector<size_t> order(n);
    for (size_t r = 0; r < n; ++r)
        order[r] = r;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (const auto& sc : cols) {
            int c = sc.compare(a, b);
            if (c != 0)
                return sc.descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<std::vector<QVariant>> sorted;
    sorted.reserve(n);
    int newCurrent = 0;
    for (size_t r : order) {
        if (keepCurrent && int(r) == current_)
            newCurrent = int(sorted.size());
        sorted.push_back(std::move(rows_[r]));
    }
    rows_ = std::move(sorted);
    current_ = newCurrent;
}

int MemTable::locate(const QString& name, const QVariant& v) const
{
    return locate({{name, v}});
}

int MemTable::locate(const std::vector<std::pair<QString, QVariant>>& values) const
{
    std::vector<std::pair<int, QVariant>> targets;
    for (const auto& [name, v] : values) {
        const int c = columnIndex(name);
        if (c < 0)
            return -1;
        QVariant target = normalized(c, v);
        if (isDateColumn(c) && target.metaType().id() == QMetaType::QString)
            target = DateCodec::fromDb(target.toString());
        targets.emplace_back(c, std::move(target));
    }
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
