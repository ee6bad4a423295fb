/*
 * Edits one table row by row on top of a Query that holds the selected rows in memory. open()
 * reads the layout and the rows; append() or edit() fills a buffer, setField() converts values
 * into it, and post() writes the assigned columns and reopens with the same tail and parameters.
 * Column indexes tie the layout, the buffer, the loaded rows and the assigned and seen sets
 * together. Updates and deletes carry the loaded values in their WHERE, so a row changed elsewhere
 * is noticed. Listeners are told after moves, edits and reopens.
 */
#include "base/db/TableRecord.h"

#include "base/Currency.h"
#include "base/DateCodec.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>

namespace {
// Names cannot be bound as parameters, so they go into the SQL text as quoted identifiers; an
// inner quote is doubled, and a"b becomes "a""b".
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

// Reads the layout once and keeps it until open() clears it. The types are stored in upper case,
// which kindOf() relies on for its comparisons.
void TableRecord::loadColumns()
{
    if (!columns_.empty())
        return;
    // a table without a key of its own (Config) is edited by its rowid
    if (key_.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
        columns_.push_back({QStringLiteral("rowid"), QStringLiteral("INTEGER"), true, false});
    Query q(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table_)), connection_);
    q.open();
    for (; !q.eof(); q.next())
        columns_.push_back({q.field("name").asString(), q.field("type").asString().toUpper(),
                            q.field("pk").asInteger() > 0, q.field("notnull").asInteger() != 0});
    if (columns_.empty() || (columns_.size() == 1 && columns_[0].name == QLatin1String("rowid")))
        throw DbError(QStringLiteral("A tabela '%1' não existe.").arg(table_));
}

// The index found here also addresses the buffer and the loaded rows, and names the bound
// parameters, as open() selects the columns in this same order.
int TableRecord::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Runs the SELECT with the columns listed by name, so position c in a row is columns_[c]. The tail
// goes into the SQL as written, after the table name; its values belong in params. A pending edit
// is dropped.
void TableRecord::open(const QString& tail, const QHash<QString, QVariant>& params)
{
    // the layout may have changed since the last open (schema steps)
    columns_.clear();
    loadColumns();
    // refresh(), post() and remove() pass tail_ and params_ themselves, so these two can be
    // assignments to self, and both must stay unchanged until the query has run.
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
    // The new rows have not been read by anyone yet, so columns seen in the former rows must not
    // guard a later update. A listener that reads fields in the notify below starts the set again.
    seen_.clear();
    notify();
}

// Reloads with the last tail and parameters and returns to the row by its key. A pending edit is
// lost, since open() goes back to Browse.
void TableRecord::refresh()
{
    if (state_ == State::Inactive)
        return;
    QVariant key;
    // The key is taken before open() replaces the rows. It is read from the query itself, so it
    // does not count as a column seen.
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
    // cancel() first returns to the row the edit began on, so the step forward counts from there.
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

// Reads from the buffer while editing and from the loaded row otherwise. Without a current row the
// field comes back with its type and a null value; an unknown name throws.
Field TableRecord::field(const QString& name) const
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em %2.").arg(name, table_));
    const Column& col = columns_[size_t(c)];
    // Reading a column makes it part of the guard of a later update or delete: what the user saw
    // must still hold when the row is written. The set covers the whole open, not one row.
    seen_.insert(c);
    if (isEditing())
        return Field(col.name, buffer_[size_t(c)], col.type);
    if (state_ == State::Inactive || rows_.eof())
        return Field(col.name, QVariant(), col.type);
    return Field(col.name, rows_.row(rows_.recNo() - 1)[size_t(c)], col.type);
}

namespace {

enum class Kind { Other, Text, Money, Integer, Bit, Date, Time, Bytes };

// Sorts a declared type by parts of its name, first match first, so BIGINT and INTEGER are both
// Integer. Dates and times are matched at the start of the name: DATETIME is a Date, TIMESTAMP a
// Time.
Kind kindOf(const QString& type)
{
    if (type.contains(QLatin1String("MONEY")) || type.contains(QLatin1String("CURRENCY")))
        return Kind::Money;
    if (type.contains(QLatin1String("BIT")) || type.contains(QLatin1String("BOOL")))
        return Kind::Bit;
    if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("COUNTER")))
        return Kind::Integer;
    if (type.startsWith(QLatin1String("DATE")))
        return Kind::Date;
    if (type.startsWith(QLatin1String("TIME")))
        return Kind::Time;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
        type.contains(QLatin1String("MEMO")))
        return Kind::Text;
    if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("IMAGE")))
        return Kind::Bytes;
    return Kind::Other;
}

bool isText(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString;
}

// a text with nothing typed: blanks, or the literals of an empty date mask
bool isBlankText(const QString& s)
{
    for (QChar c : s)
        if (!c.isSpace() && c != QLatin1Char('/') && c != QLatin1Char(':') && c != QLatin1Char('_'))
            return false;
    return true;
}

// "hh:mm:ss" or "hh:mm"
QTime parseTime(const QString& s)
{
    // The forms with a one-digit hour come last, so "9:05" is still read. When none fits, the
    // invalid QTime is returned for the caller to test.
    QTime t = QTime::fromString(s, QStringLiteral("hh:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("hh:mm"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("h:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("h:mm"));
    return t;
}

// "dd/MM/yyyy", "dd/MM/yyyy hh:mm[:ss]" or the stored text; the stored text or
// an empty string when it is no date. No QDateTime is built: a local midnight
// that summer time skips would make it invalid.
QString dateText(const QString& text, bool timeColumn)
{
    const QString s = text.trimmed();
    // The time and its fraction are optional, and the fraction is dropped:
    // "2024-03-05T14:30:15.250" gives "2024-03-05 14:30:15", and "2024-03-05 14:30" gets ":00" for
    // its seconds.
    static const QRegularExpression stored(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[ T](\\d{2}:\\d{2}(?::\\d{2})?)(?:\\.\\d+)?)?$"));
    if (const auto m = stored.match(s); m.hasMatch()) {
        // The pattern checks digits, not the calendar: "2024-02-30" matches it and is refused
        // here.
        const QDate d = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return QString();
        if (m.captured(2).isEmpty())
            return DateCodec::toDb(d);
        const QTime t = parseTime(m.captured(2));
        if (!t.isValid())
            return QString();
        return d.toString(QStringLiteral("yyyy-MM-dd ")) + t.toString(QStringLiteral("hh:mm:ss"));
    }
    const qsizetype space = s.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? s : s.left(space);
    const QString timePart = space < 0 ? QString() : s.mid(space + 1).trimmed();
    // Without a slash the text can be no typed date. "14:30" is taken for a time column and
    // refused for a date column.
    if (!datePart.contains(QLatin1Char('/'))) {
        // a time alone
        if (!timeColumn || space >= 0)
            return QString();
        const QTime t = parseTime(datePart);
        return t.isValid() ? DateCodec::timeToDb(t) : QString();
    }
    const QDate d = DateCodec::parseBr(datePart);
    if (!d.isValid())
        return QString();
    if (timePart.isEmpty())
        return DateCodec::toDb(d);
    const QTime t = parseTime(timePart);
    if (!t.isValid())
        return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + t.toString(QStringLiteral("hh:mm:ss"));
}

// an optional sign and digits only
bool integerText(const QString& text, qint64& n, bool& overflow)
{
    const QString s = text.trimmed();
    overflow = false;
    if (s.isEmpty())
        return false;
    // isDigit() also accepts digits of other scripts, hence the limit to 127. A sign counts at the
    // start and with something after it, so "-" alone and "--5" are refused.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s[i].isDigit() || s[i].unicode() > 127) {
            if (i == 0 && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')) && s.size() > 1)
                continue;
            return false;
        }
    bool ok = false;
    n = s.toLongLong(&ok);
    // With the form already checked, a failed conversion means the number does not fit 64 bits.
    // "12.5" returns false without overflow, twenty nines return false with it, and the caller
    // words its message accordingly.
    overflow = !ok;
    return ok;
}

} // namespace

// Turns a value into what the column keeps, by the kind of its declared type, or throws DbError
// with the text the user sees. Null stays null for any type, and blank text becomes null except in
// text, byte and unknown columns. The record is not changed, so a refusal leaves an edit as it
// was.
QVariant TableRecord::storable(int c, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const Column& col = columns_[size_t(c)];
    const QString shown = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toPlainString()
                                                                            : v.toString();
    // Builds the error and leaves the throw to the caller, so each refusal shows as a throw where
    // it happens.
    auto recusa = [&](const QString& what) -> DbError {
        return DbError(QStringLiteral("\"%1\" não é %2 (campo %3).").arg(shown.trimmed(), what, col.name));
    };
    const int id = v.metaType().id();
    switch (kindOf(col.type)) {
    case Kind::Money: {
        // kept as Currency to the bind: the fourth decimal is never lost on the way
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v;
        if (isText(v)) {
            if (v.toString().trimmed().isEmpty())
                return QVariant();
            Currency cur;
            if (!Currency::tryParse(v.toString(), cur))
                throw recusa(QStringLiteral("um valor válido"));
            if (!cur.storable())   // a typed amount is refused where it is typed
                throw DbError(cur.outOfLimitMessage());
            return QVariant::fromValue(cur);
        }
        if (id == QMetaType::Double || id == QMetaType::Float) {
            // NaN, infinities and magnitudes above 9.0e14 are refused before the conversion to
            // Currency.
            const double d = v.toDouble();
            if (!std::isfinite(d) || std::fabs(d) > 9.0e14)
                throw recusa(QStringLiteral("um valor válido"));
        }
        // The double serves to test that the value is numeric; the amount itself is made by
        // Currency from the original value.
        bool ok = false;
        v.toDouble(&ok);
        if (!ok)
            throw recusa(QStringLiteral("um valor válido"));
        return QVariant::fromValue(Currency::fromVariant(v));
    }
    case Kind::Integer: {
        qint64 n = 0;
        if (id == QMetaType::Bool) {
            n = v.toBool() ? 1 : 0;
        } else if (isText(v)) {
            if (v.toString().trimmed().isEmpty())
                return QVariant();
            bool overflow = false;
            if (!integerText(v.toString(), n, overflow)) {
                if (overflow)
                    throw DbError(QStringLiteral("O número %1 está fora do intervalo permitido (campo %2).")
                                      .arg(shown.trimmed(), col.name));
                throw recusa(QStringLiteral("um número inteiro válido"));
            }
        } else if (v.metaType() == QMetaType::fromType<Currency>()) {
            const Currency cur = v.value<Currency>();
            // A remainder means there is a fraction, which an integer column would lose, so the
            // amount is refused instead of rounded.
            if (cur.raw() % Currency::Scale != 0)
                throw recusa(QStringLiteral("um número inteiro válido"));
            n = cur.raw() / Currency::Scale;
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = v.toDouble();
            // 3.0 is stored as 3, while 3.5 is refused.
            if (!std::isfinite(d) || d != std::floor(d))
                throw recusa(QStringLiteral("um número inteiro válido"));
            // This bound comes before the cast, because casting a double that does not fit qint64
            // is undefined. It is wider than 32 bits: 3.0e9 passes here and is stopped by the
            // range check below unless the column is the rowid.
            if (std::fabs(d) > 4.0e9)
                throw DbError(QStringLiteral("O número %1 está fora do intervalo permitido (campo %2).")
                                  .arg(shown, col.name));
            n = qint64(d);
        } else {
            bool ok = false;
            n = v.toLongLong(&ok);
            if (!ok)
                throw recusa(QStringLiteral("um número inteiro válido"));
        }
        // 32-bit columns (the rowid of a table without a key may be larger)
        if (col.name != QLatin1String("rowid") && (n < INT32_MIN || n > INT32_MAX))
            throw DbError(QStringLiteral("O número %1 está fora do intervalo permitido (campo %2).")
                              .arg(QString::number(n), col.name));
        // Kept as a 64-bit integer whatever type came in, so loaded and assigned integers can be
        // handled alike.
        return QVariant(n);
    }
    case Kind::Bit: {
        if (id == QMetaType::Bool)
            return QVariant(qint64(v.toBool() ? 1 : 0));
        // Numbers are compared by their text as well: an int -1 becomes "-1" and is stored as 1,
        // while 5 is refused.
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        if (s == QLatin1String("1") || s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            s == QLatin1String("-1"))
            return QVariant(qint64(1));
        if (s == QLatin1String("0") || s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QVariant(qint64(0));
        throw recusa(QStringLiteral("Sim ou Não"));
    }
    case Kind::Date:
    case Kind::Time: {
        // Both kinds share the conversions; this flag lets dateText() accept a time alone and
        // picks the wording of the refusal.
        const bool timeColumn = kindOf(col.type) == Kind::Time;
        switch (id) {
        case QMetaType::QDate:
            if (!v.toDate().isValid())
                throw recusa(QStringLiteral("uma data válida"));
            return DateCodec::toDb(v.toDate());
        case QMetaType::QDateTime:
            if (!v.toDateTime().isValid())
                throw recusa(QStringLiteral("uma data válida"));
            return DateCodec::toDb(v.toDateTime());
        case QMetaType::QTime:
            if (!v.toTime().isValid())
                throw recusa(QStringLiteral("uma hora válida"));
            return DateCodec::timeToDb(v.toTime());
        case QMetaType::QString: {
            // An untouched mask such as "__/__/____" clears the field instead of being refused as
            // a bad date.
            if (isBlankText(v.toString()))
                return QVariant();
            const QString t = dateText(v.toString(), timeColumn);
            if (t.isEmpty())
                throw recusa(timeColumn ? QStringLiteral("uma hora válida") : QStringLiteral("uma data válida"));
            return t;
        }
        // Numbers and other types are refused, as nothing here says how they would map to a date.
        default:
            throw recusa(QStringLiteral("uma data válida"));
        }
    }
    case Kind::Text: {
        // Dates and amounts are written in the form the data layer stores, not in the default text
        // of QVariant, so they read the same in a text column as elsewhere.
        QVariant out = v;
        switch (id) {
        case QMetaType::QDate:
            out = DateCodec::toDb(v.toDate());
            break;
        case QMetaType::QDateTime:
            out = DateCodec::toDb(v.toDateTime());
            break;
        case QMetaType::QTime:
            out = DateCodec::timeToDb(v.toTime());
            break;
        default:
            if (v.metaType() == QMetaType::fromType<Currency>())
                out = v.value<Currency>().toPlainString();
            else if (id != QMetaType::QString && v.canConvert<QString>())
                out = v.toString();
        }
        // as Jet: an empty text in a column that must be filled is no value
        if (col.notNull && out.toString().isEmpty())
            return QVariant();
        return out;
    }
    case Kind::Bytes:
        return v;
    case Kind::Other:
        break;
    }
    // For a type that fits no kind, values are not checked: amounts, dates, flags and small
    // integers get a storable form and the rest passes as it is.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toVariant();
    switch (id) {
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

QVariant TableRecord::storable(const QString& name, const QVariant& v) const
{
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em %2.").arg(name, table_));
    return storable(c, v);
}

// Gives the type in upper case. An unknown name, or a layout not loaded yet, gives an empty string
// instead of an error.
QString TableRecord::fieldType(const QString& name) const
{
    int c = columnIndex(name);
    return c < 0 ? QString() : columns_[size_t(c)].type;
}

void TableRecord::setField(const QString& name, const QVariant& value)
{
    if (!isEditing())
        throw DbError(QStringLiteral("O registro de %1 não está em edição.").arg(table_));
    int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em %2.").arg(name, table_));
    QVariant stored = storable(c, value);   // throws before anything changes
    buffer_[size_t(c)] = std::move(stored);
    // Assigning marks the column even when the value is the same as before, so post() writes it
    // and guards it.
    assigned_.insert(c);
    notify();
}

// Starts a row of nulls. Columns left unassigned stay out of the INSERT, so their defaults in the
// database apply.
void TableRecord::append()
{
    loadColumns();
    // "WHERE 0" loads no rows but makes the record active. It also becomes the tail, so after
    // post() the reopen finds nothing and the new row is shown by its key.
    if (state_ == State::Inactive)
        open(QStringLiteral("WHERE 0"));
    if (isEditing())
        cancel();
    // recNo() counts from 1 and row() and moveTo() from 0. cancel() returns to this row.
    savedRow_ = rows_.recNo() - 1;
    buffer_.assign(columns_.size(), QVariant());
    assigned_.clear();
    state_ = State::Insert;
    notify();
}

void TableRecord::edit()
{
    // A second call keeps the buffer; copying the row again would lose what was already assigned.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ == State::Inactive || rows_.eof())
        throw DbError(QStringLiteral("Não há registro de %1 para alterar.").arg(table_));
    savedRow_ = rows_.recNo() - 1;
    // The buffer is a copy, so rows_ keeps the loaded values that the guard compares with the
    // database.
    buffer_ = rows_.row(savedRow_);
    assigned_.clear();
    state_ = State::Edit;
    notify();
}

// The WHERE of an update or delete of a loaded row: its old key and the loaded
// values of the columns read or assigned since the open (parameters bound on q).
QStringList TableRecord::guardOf(Query& q, const std::vector<QVariant>& loaded, int keyCol) const
{
    QStringList guard;
    guard << QStringLiteral("%1 = :chave_antiga").arg(quoted(columns_[size_t(keyCol)].name));
    // The key is matched by its loaded value, so an edit may change the key itself: SET gets the
    // new one and WHERE the old one.
    q.setParam(QStringLiteral("chave_antiga"), loaded[size_t(keyCol)]);
    QSet<int> guarded = assigned_;
    guarded.unite(seen_);
    // Columns neither read nor assigned are left out, so another station may change them without
    // blocking this write.
    for (int c : guarded) {
        if (c == keyCol || columns_[size_t(c)].name == QLatin1String("rowid"))
            continue;
        // IS matches null with null, where = would match no row. Column 3 gives the condition IS
        // :v3, apart from the :p3 that carries its new value in the same UPDATE.
        guard << QStringLiteral("%1 IS :v%2").arg(quoted(columns_[size_t(c)].name)).arg(c);
        q.setParam(QStringLiteral("v%1").arg(c), loaded[size_t(c)]);
    }
    return guard;
}

// Writes the pending row and loads it again. Errors raised up to and including the write leave the
// record in edit with its buffer, so the user can correct it or cancel.
void TableRecord::post()
{
    if (!isEditing())
        return;
    int keyCol = columnIndex(key_);
    if (keyCol < 0)
        throw DbError(QStringLiteral("Chave '%1' não encontrada em %2.").arg(key_, table_));
    // amounts out of what a MONEY column holds exactly: nothing is written
    for (int c : assigned_) {
        const QVariant& v = buffer_[size_t(c)];
        if (v.metaType() == QMetaType::fromType<Currency>() && !v.value<Currency>().storable())
            throw DbError(v.value<Currency>().outOfLimitMessage() + QStringLiteral("\r\nNada foi gravado."));
    }
    Query q(connection_);
    QVariant keyValue;
    if (state_ == State::Insert) {
        QStringList cols, vals;
        for (int c : assigned_) {
            cols << quoted(columns_[size_t(c)].name);
            vals << QStringLiteral(":p%1").arg(c);
            q.setParam(QStringLiteral("p%1").arg(c), buffer_[size_t(c)]);
        }
        // SQLite takes no empty column list, so a row with nothing assigned needs this form.
        if (cols.isEmpty())
            q.setSql(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_)));
        else
            q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoted(table_), cols.join(','), vals.join(',')));
        q.exec();
        // A key the caller did not assign is taken from the insert, so the new row can be found
        // after the reopen.
        keyValue = assigned_.contains(keyCol) ? buffer_[size_t(keyCol)] : QVariant(q.lastInsertId());
    } else {
        // This refers into rows_ and is valid until open() replaces them, so it must not be used
        // after the write.
        const std::vector<QVariant>& loaded = rows_.row(savedRow_);
        QStringList sets, guard;
        for (int c : assigned_) {
            sets << QStringLiteral("%1 = :p%2").arg(quoted(columns_[size_t(c)].name)).arg(c);
            q.setParam(QStringLiteral("p%1").arg(c), buffer_[size_t(c)]);
        }
        // An edit that assigned nothing sends no UPDATE; it just ends and reloads.
        if (!sets.isEmpty()) {
            guard = guardOf(q, loaded, keyCol);
            q.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(quoted(table_), sets.join(','), guard.join(QLatin1String(" AND "))));
            // One changed row is the sole good result. Zero means the key is gone or a guarded
            // column no longer holds its loaded value.
            if (q.exec() != 1)
                throw DbError(QStringLiteral("O registro de %1 foi alterado por outra estação depois de aberto aqui."
                                             "\r\nNada foi gravado: abra-o de novo.")
                                  .arg(table_),
                              DbError::Stale);
        }
        // The buffer holds the new key if it was edited, and that is the one to look for from here
        // on.
        keyValue = buffer_[size_t(keyCol)];
    }
    // the posted row as the database holds it (defaults and triggers applied)
    state_ = State::Browse;
    // The edit ends before the reopen. If open() throws, the row already written is not left
    // pending, and another post() does nothing.
    buffer_.clear();
    assigned_.clear();
    open(tail_, params_);
    if (!rows_.locate(key_, keyValue)) {
        // a row outside the open filter: show it alone
        QHash<QString, QVariant> p{{QStringLiteral("chave"), keyValue}};
        // This replaces the tail and parameters, so a later refresh() stays on this one row until
        // the caller opens the table again.
        open(QStringLiteral("WHERE %1 = :chave").arg(quoted(key_)), p);
    }
    notify();
}

// Drops the buffer without touching the database and returns to the row that was current when the
// edit or insert began.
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
    // A row being inserted is not in the database yet, so removing it amounts to cancelling it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Inactive || rows_.eof())
        throw DbError(QStringLiteral("Não há registro de %1 para excluir.").arg(table_));
    int keyCol = columnIndex(key_);
    if (keyCol < 0)
        throw DbError(QStringLiteral("Chave '%1' não encontrada em %2.").arg(key_, table_));
    const int row = state_ == State::Edit ? savedRow_ : rows_.recNo() - 1;
    // guarded as an update: a row changed or deleted meanwhile is refused
    Query q(connection_);
    // The guard takes the loaded values, not the edited ones: during an edit the database still
    // holds the former.
    const QStringList guard = guardOf(q, rows_.row(row), keyCol);
    q.setSql(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(table_), guard.join(QLatin1String(" AND "))));
    if (q.exec() != 1)
        throw DbError(QStringLiteral("O registro de %1 foi alterado por outra estação depois de aberto aqui."
                                     "\r\nNada foi excluído: abra-o de novo.")
                          .arg(table_),
                      DbError::Stale);
    state_ = State::Browse;
    buffer_.clear();
    assigned_.clear();
    open(tail_, params_);
    // The row after the deleted one takes its index. Deleting the last of five rows, index 4,
    // leaves four and moves to index 3; with none left the index is 0.
    rows_.moveTo(qMin(row, qMax(0, rows_.recordCount() - 1)));
    notify();
}

// The id is the handle for removeListener(). It comes from a counter and not from the position, so
// it still fits after others are removed.
int TableRecord::addListener(std::function<void()> fn)
{
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void TableRecord::removeListener(int id)
{
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            // The erase invalidates the iterator, so the loop must end here. An id not found is
            // ignored.
            listeners_.erase(it);
            return;
        }
}

// Keeps one listener in a slot of its own, where a new one replaces the former and an empty
// function removes it. Zero marks the slot as empty; listeners from addListener() are not
// affected.
void TableRecord::setStateChanged(std::function<void()> fn)
{
    if (ownListener_)
        removeListener(ownListener_);
    ownListener_ = fn ? addListener(std::move(fn)) : 0;
}

void TableRecord::notify()
{
    // a listener may add or remove listeners: call those still there
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& l : listeners_)
        ids.push_back(l.first);
    // Each id is looked up again, so one removed by an earlier listener is skipped, and one added
    // during this round waits for the next notify().
    for (int id : ids)
        for (const auto& l : listeners_)
            if (l.first == id) {
                // The call runs on a copy, because the listener may remove itself or make the
                // vector grow, which would destroy the function while it runs. The break then
                // leaves the inner loop before its iterators, possibly invalid by now, are used
                // again.
                auto fn = l.second;
                fn();
                break;
            }
}
