#include "base/db/MemTable.h"

#include "base/DateCodec.h"
#include "base/db/DbError.h"
#include "base/db/PtbrCollation.h"
#include "base/db/Query.h"

#include <algorithm>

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
    return rows_[size_t(row)][size_t(col)];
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
    switch (columns_[size_t(col)].type) {
    case ColType::Money:
        return QVariant::fromValue(Currency::fromVariant(v));
    case ColType::Date:
    case ColType::DateTime: {
        QDateTime dt = DateCodec::fromVariant(v);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case ColType::Integer:
        return QVariant(v.toLongLong());
    case ColType::Float:
        return QVariant(v.toDouble());
    case ColType::Boolean:
        return QVariant(v.toBool());
    case ColType::String:
        return QVariant(v.toString());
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

void MemTable::loadFrom(const Query& q)
{
    if (columns_.empty()) {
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
    std::vector<int> map(columns_.size(), -1);
    for (size_t i = 0; i < columns_.size(); ++i)
        map[i] = q.fieldIndex(columns_[i].name);
    rows_.reserve(rows_.size() + size_t(q.recordCount()));
    for (int r = 0; r < q.recordCount(); ++r) {
        std::vector<QVariant> row(columns_.size());
        for (size_t i = 0; i < columns_.size(); ++i)
            if (map[i] >= 0)
                row[i] = normalized(int(i), q.row(r)[size_t(map[i])]);
        rows_.push_back(std::move(row));
    }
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

void MemTable::sort(const std::vector<SortKey>& keys)
{
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& ra, const auto& rb) {
        for (const auto& k : keys) {
            if (k.column < 0 || k.column >= columnCount())
                continue;
            int c = compareValues(ra[size_t(k.column)], rb[size_t(k.column)], columns_[size_t(k.column)].type);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    current_ = 0;
}

int MemTable::locate(const QString& name, const QVariant& v) const
{
    int c = columnIndex(name);
    if (c < 0)
        return -1;
    QVariant target = normalized(c, v);
    for (int r = 0; r < rowCount(); ++r)
        if (compareValues(rows_[size_t(r)][size_t(c)], target, columns_[size_t(c)].type) == 0)
            return r;
    return -1;
}
