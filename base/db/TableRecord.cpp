#include "base/db/TableRecord.h"

#include "base/Currency.h"
#include "base/DateCodec.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"

namespace {
QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
} // namespace

TableRecord::TableRecord(const QString& table, const QString& keyColumn, Connection* connection)
    : table_(table), key_(keyColumn), connection_(connection), rows_(connection)
{
}

void TableRecord::loadColumns()
{
    if (!columns_.empty())
        return;
    // a table without a key of its own (Config) is edited by its rowid
    if (key_.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
        columns_.push_back({QStringLiteral("rowid"), QStringLiteral("INTEGER"), true});
    Query q(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table_)), connection_);
    q.open();
    for (; !q.eof(); q.next())
        columns_.push_back({q.field("name").asString(), q.field("type").asString().toUpper(),
                            q.field("pk").asInteger() > 0});
    if (columns_.empty() || (columns_.size() == 1 && columns_[0].name == QLatin1String("rowid")))
        throw DbError(QStringLiteral("A tabela '%1' não existe.").arg(table_));
}

int TableRecord::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TableRecord::open(const QString& tail, const QHash<QString, QVariant>& params)
{
    // the layout may have changed since the last open (schema steps)
    columns_.clear();
    loadColumns();
    tail_ = tail;
    params_ = params;
    QStringList names;
    for (const auto& c : columns_)
        names << quoted(c.name);
    rows_.setSql(QStringLiteral("SELECT %1 FROM %2 %3").arg(names.join(','), quoted(table_), tail));
    rows_.clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        rows_.setParam(it.key(), it.value());
    rows_.open();
    state_ = State::Browse;
    buffer_.clear();
    assigned_.clear();
    notify();
}

void TableRecord::refresh()
{
    if (state_ == State::Inactive)
        return;
    QVariant key;
    if (!rows_.eof())
        key = rows_.field(key_).value();
    open(tail_, params_);
    if (key.isValid())
        rows_.locate(key_, key);
    notify();
}

void TableRecord::close()
{
    rows_.close();
    state_ = State::Inactive;
    buffer_.clear();
    assigned_.clear();
    notify();
}

void TableRecord::first()
{
    if (isEditing())
        cancel();
    rows_.first();
    notify();
}

void TableRecord::next()
{
    if (isEditing())
        cancel();
    rows_.next();
    notify();
}

bool TableRecord::locate(const QString& fieldName, const QVariant& value)
{
    if (isEditing())
        cancel();
    bool found = rows_.locate(fieldName, value);
    notify();
    return found;
}

bool TableRecord::hasField(const QString& name) const
{
    return columnIndex(name) >= 0;
}

Field TableRecord::field(const QString& name) const
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em %2.").arg(name, table_));
    const Column& col = columns_[size_t(c)];
    if (isEditing())
        return Field(col.name, buffer_[size_t(c)], col.type);
    if (state_ == State::Inactive || rows_.eof())
        return Field(col.name, QVariant(), col.type);
    return Field(col.name, rows_.row(rows_.recNo() - 1)[size_t(c)], col.type);
}

QVariant TableRecord::storable(int c, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const QString& type = columns_[size_t(c)].type;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toVariant();
    if (type.contains(QLatin1String("MONEY"))) {
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return QVariant();
        return Currency::fromVariant(v).toVariant();
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return DateCodec::toDb(v.toDate());
    case QMetaType::QDateTime:
        return DateCodec::toDb(v.toDateTime());
    case QMetaType::QTime:
        return DateCodec::timeToDb(v.toTime());
    case QMetaType::Bool:
        return QVariant(qint64(v.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        return QVariant(v.toLongLong());
    default:
        return v;
    }
}

void TableRecord::setField(const QString& name, const QVariant& value)
{
    if (!isEditing())
        throw DbError(QStringLiteral("O registro de %1 não está em edição.").arg(table_));
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em %2.").arg(name, table_));
    buffer_[size_t(c)] = storable(c, value);
    assigned_.insert(c);
    notify();
}

void TableRecord::append()
{
    loadColumns();
    if (state_ == State::Inactive)
        open(QStringLiteral("WHERE 0"));
    if (isEditing())
        cancel();
    savedRow_ = rows_.recNo() - 1;
    buffer_.assign(columns_.size(), QVariant());
    assigned_.clear();
    state_ = State::Insert;
    notify();
}

void TableRecord::edit()
{
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ == State::Inactive || rows_.eof())
        throw DbError(QStringLiteral("Não há registro de %1 para alterar.").arg(table_));
    savedRow_ = rows_.recNo() - 1;
    buffer_ = rows_.row(savedRow_);
    assigned_.clear();
    state_ = State::Edit;
    notify();
}

void TableRecord::post()
{
    if (!isEditing())
        return;
    int keyCol = columnIndex(key_);
    if (keyCol < 0)
        throw DbError(QStringLiteral("Chave '%1' não encontrada em %2.").arg(key_, table_));
    Query q(connection_);
    QVariant keyValue;
    if (state_ == State::Insert) {
        QStringList cols, vals;
        for (int c : assigned_) {
            cols << quoted(columns_[size_t(c)].name);
            vals << QStringLiteral(":p%1").arg(c);
            q.setParam(QStringLiteral("p%1").arg(c), buffer_[size_t(c)]);
        }
        if (cols.isEmpty())
            q.setSql(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_)));
        else
            q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoted(table_), cols.join(','), vals.join(',')));
        q.exec();
        keyValue = assigned_.contains(keyCol) ? buffer_[size_t(keyCol)] : QVariant(q.lastInsertId());
    } else {
        QVariant oldKey = rows_.row(savedRow_)[size_t(keyCol)];
        QStringList sets;
        for (int c : assigned_) {
            sets << QStringLiteral("%1 = :p%2").arg(quoted(columns_[size_t(c)].name)).arg(c);
            q.setParam(QStringLiteral("p%1").arg(c), buffer_[size_t(c)]);
        }
        if (!sets.isEmpty()) {
            q.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :chave_antiga")
                         .arg(quoted(table_), sets.join(','), quoted(columns_[size_t(keyCol)].name)));
            q.setParam(QStringLiteral("chave_antiga"), oldKey);
            q.exec();
        }
        keyValue = buffer_[size_t(keyCol)];
    }
    // the posted row as the database holds it (defaults and triggers applied)
    state_ = State::Browse;
    buffer_.clear();
    assigned_.clear();
    open(tail_, params_);
    if (!rows_.locate(key_, keyValue)) {
        // a row outside the open filter: show it alone
        QHash<QString, QVariant> p{{QStringLiteral("chave"), keyValue}};
        open(QStringLiteral("WHERE %1 = :chave").arg(quoted(key_)), p);
    }
    notify();
}

void TableRecord::cancel()
{
    if (!isEditing())
        return;
    state_ = State::Browse;
    buffer_.clear();
    assigned_.clear();
    rows_.moveTo(savedRow_);
    notify();
}

void TableRecord::remove()
{
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Inactive || rows_.eof())
        throw DbError(QStringLiteral("Não há registro de %1 para excluir.").arg(table_));
    int keyCol = columnIndex(key_);
    QVariant keyValue = rows_.row(rows_.recNo() - 1)[size_t(keyCol)];
    Query q(QStringLiteral("DELETE FROM %1 WHERE %2 = :chave").arg(quoted(table_), quoted(key_)), connection_);
    q.setParam(QStringLiteral("chave"), keyValue);
    q.exec();
    int row = rows_.recNo() - 1;
    state_ = State::Browse;
    buffer_.clear();
    open(tail_, params_);
    rows_.moveTo(qMin(row, qMax(0, rows_.recordCount() - 1)));
    notify();
}

void TableRecord::notify()
{
    if (stateChanged_)
        stateChanged_();
}
