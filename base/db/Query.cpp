/*
 * Runs one SQL statement with named parameters on SQLite and can hold its rows in memory for the
 * cursor, field() and locate(). open(), openEach() and exec() share run(), which closes the
 * previous result, leases a statement by its SQL text, lets prepare() compile it if needed and
 * bind the parameters, then passes it to a stepping function. open() stores the rows, openEach()
 * hands each one to a callback and exec() skips them. A stepping result other than SQLITE_DONE
 * becomes a DbError in fail(). Parameter values outlive a run and a change of SQL until
 * clearParams().
 */
#include "base/db/Query.h"

#include "base/Currency.h"
#include "base/DateCodec.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/StatementCache.h"

#include <sqlite3.h>

Query::Query(Connection* connection) : connection_(connection) {}

Query::Query(const QString& sql, Connection* connection) : connection_(connection), sql_(sql) {}

Connection* Query::connection() const
{
    // The default connection is looked up at each call and not in the constructor, so a query may
    // be created before that connection exists.
    Connection* c = connection_ ? connection_ : Connection::defaultConnection();
    if (!c)
        throw DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    return c;
}

void Query::setSql(const QString& sql)
{
    // Rows of the old statement must not be read as results of the new one. The parameters stay.
    close();
    sql_ = sql;
}

void Query::addLine(const QString& line)
{
    // The line break keeps the last word of one line apart from the first of the next, and ends a
    // "--" comment there.
    if (!sql_.isEmpty())
        sql_ += QLatin1Char('\n');
    sql_ += line;
}

void Query::clearSql()
{
    close();
    sql_.clear();
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // ":Codigo" and "codigo" are stored under the same key, in the lower-case, prefix-free form
    // that prepare() builds from the statement. Setting a name again replaces its value.
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    params_.insert(key.toLower(), value);
}

void Query::clearParams()
{
    params_.clear();
}

// i counts from 1, as SQLite numbers its parameters.
void Query::bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    // Currency is tested apart because a type registered at run time has no constant id to use as
    // a case label.
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        sqlite3_bind_double(st, i, v.value<Currency>().toDouble());
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QDate: {
        // b dies at the end of this block, before the statement is stepped; SQLITE_TRANSIENT makes
        // SQLite take its own copy of the bytes.
        QByteArray b = DateCodec::toDb(v.toDate()).toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        QByteArray b = DateCodec::toDb(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QTime: {
        QByteArray b = DateCodec::timeToDb(v.toTime()).toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// The type comes from the value in the current row, not from the column's declaration, so one
// column can give an integer in one row and a text in the next. Texts and blobs are copied because
// SQLite's pointers do not survive the next step.
QVariant Query::columnValue(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, c);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, c)));
    }
    default:
        return QVariant();
    }
}

namespace {

// The engine's text in Portuguese for the errors a user can meet.
QString mensagemDoBanco(int rc, const QString& texto)
{
    // "UNIQUE constraint failed: t.a, t.b" leaves "t.a, t.b" for the message; a text without ": "
    // leaves it empty.
    QString campos = texto.section(QStringLiteral(": "), 1);
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("Já existe um registro com esse valor (%1).").arg(campos);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("O registro está ligado a outros registros (ou a um código que não existe) "
                              "e a operação não pode ser feita.");
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("Falta preencher um campo obrigatório (%1).").arg(campos);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    // rc is an extended code here, so a variant such as this one needs its own case. Variants not
    // listed keep the engine's text.
    case SQLITE_BUSY_SNAPSHOT:
        return QStringLiteral("O banco de dados está em uso por outra estação; tente de novo.");
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados está somente para leitura.");
    default:
        return texto;
    }
}

} // namespace

// Does not return: callers rely on the throw. Code and text come from the connection's last error;
// rc is used only when the extended code is 0.
void Query::fail(sqlite3* db, int rc) const
{
    int ext = sqlite3_extended_errcode(db);
    if (ext == SQLITE_READONLY_DBMOVED) {
        const char* f = sqlite3_db_filename(db, "main");
        throw DbError(Connection::movedText(QString::fromUtf8(f ? f : "")), ext);
    }
    throw DbError(mensagemDoBanco(ext, QString::fromUtf8(sqlite3_errmsg(db))), ext ? ext : rc);
}

void Query::prepare(sqlite3* db, StatementLease& lease)
{
    Connection::checkNotMoved(db);
    // A statement already in the lease skips compilation and goes straight to the binding below.
    if (!lease.statement()) {
        const QByteArray& text = lease.sql();
        StatementCache::Entry e;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &e.statement, &tail);
        if (rc != SQLITE_OK)
            fail(db, rc);
        // A text of only blanks or comments compiles without error but gives no statement.
        if (!e.statement)
            throw DbError(QStringLiteral("Comando SQL vazio."));
        // one statement per query: a second one would be silently dropped
        if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
            sqlite3_finalize(e.statement);
            throw DbError(QStringLiteral("O comando SQL tem mais de uma instrução."));
        }
        const int n = sqlite3_bind_parameter_count(e.statement);
        // Parameter i lands at place i - 1 of names and keys. A name used twice in the SQL is one
        // parameter for SQLite and so takes one place. A bare "?" has no name to look up in
        // params_ and is refused.
        for (int i = 1; i <= n; ++i) {
            const char* pname = sqlite3_bind_parameter_name(e.statement, i);
            if (!pname) {
                // The lease owns the statement only from adopt() on, so a throw before that has to
                // finalize it by hand.
                sqlite3_finalize(e.statement);
                throw DbError(QStringLiteral("Parâmetro sem nome no comando SQL."));
            }
            // Skips the prefix character. names keeps the SQL's spelling for the error message,
            // while keys holds the lower-case form used for the lookup.
            e.names.push_back(QString::fromUtf8(pname + 1));
            e.keys.push_back(e.names.back().toLower());
        }
        // a pragma's value is read when it is prepared: run again it would repeat it
        e.keep = text.trimmed().left(6).toUpper() != "PRAGMA";
        lease.adopt(std::move(e));
    }
    sqlite3_stmt* st = lease.statement();
    const StatementCache::Entry& e = lease.entry();
    // Binding is repeated on every run, so a reused statement takes the present values. A
    // parameter never set is an error, unlike one set to null, which binds NULL; values the
    // statement does not name are ignored.
    for (size_t i = 0; i < e.keys.size(); ++i) {
        auto it = params_.constFind(e.keys[i]);
        if (it == params_.constEnd())
            throw DbError(QStringLiteral("Parâmetro '%1' sem valor.").arg(e.names[i]));
        // an amount a MONEY column cannot hold exactly is never written
        const QVariant& v = it.value();
        // A read-only statement may still compare against such an amount. For a writing one the
        // throw comes before the first step, so the statement has changed nothing.
        if (v.metaType() == QMetaType::fromType<Currency>() && !v.value<Currency>().storable() &&
            !sqlite3_stmt_readonly(st))
            throw DbError(v.value<Currency>().outOfLimitMessage() + QStringLiteral("\r\nNada foi gravado."));
        bindValue(st, int(i) + 1, v);
    }
}

void Query::readColumns(sqlite3_stmt* st)
{
    const int cols = sqlite3_column_count(st);
    names_.clear();
    declTypes_.clear();
    for (int c = 0; c < cols; ++c) {
        names_ << QString::fromUtf8(sqlite3_column_name(st, c));
        // SQLite declares a type only for a result that comes straight from a table column; an
        // expression such as COUNT(*) has none and gets an empty text, which keeps both lists the
        // same length.
        const char* d = sqlite3_column_decltype(st, c);
        declTypes_ << (d ? QString::fromUtf8(d).toUpper() : QString());
    }
}

// steps receives the statement bound but not yet stepped and must return the code of its last
// sqlite3_step.
int Query::run(const std::function<int(sqlite3_stmt*)>& steps)
{
    // Closing first means a failure anywhere below leaves the query closed, without rows of an
    // earlier run.
    close();
    Connection* c = connection();
    sqlite3* db = c->handle();
    StatementLease lease(c->statements(), sql_.toUtf8());
    prepare(db, lease);
    const int rc = steps(lease.statement());
    if (rc != SQLITE_DONE) {
        lease.discard();
        fail(db, rc);
    }
    lastInsertId_ = sqlite3_last_insert_rowid(db);
    // SQLite counts the rows of the latest INSERT, UPDATE or DELETE, so after a statement of
    // another kind this is still the earlier count. open() and openEach() ignore it.
    return sqlite3_changes(db);
}

// The columns are read after the first step: a statement kept from a run before a
// change of the schema is prepared again by that step, with its new columns.
void Query::open()
{
    run([this](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        readColumns(st);
        const int cols = int(names_.size());
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            std::vector<QVariant> r;
            r.reserve(size_t(cols));
            for (int c = 0; c < cols; ++c)
                r.push_back(columnValue(st, c));
            rows_.push_back(std::move(r));
        }
        // Rows read before the error are dropped, as run() is about to throw and a partial result
        // must not remain.
        if (rc != SQLITE_DONE)
            rows_.clear();
        return rc;
    });
    // Reached only on success. With no rows the query is still open, and eof() is true at once.
    current_ = 0;
    open_ = true;
}

// Nothing is kept here: the query stays closed and only the column names and types remain. row is
// called while the statement stands on that row, so pointers taken from it must not be used after
// it returns.
void Query::openEach(const std::function<void(sqlite3_stmt*)>& begin, const std::function<void(sqlite3_stmt*)>& row)
{
    run([&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        readColumns(st);
        // begin runs once, when the columns are known, even if the first step gave no row or
        // failed.
        if (begin)
            begin(st);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st))
            row(st);
        return rc;
    });
}

int Query::exec()
{
    return run([](sqlite3_stmt* st) {
        int rc;
        // Rows are stepped over to reach SQLITE_DONE, because run() treats a stop at SQLITE_ROW as
        // an error.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        return rc;
    });
}

void Query::close()
{
    // The column names and types are kept, so fieldIndex() still answers on a closed query.
    rows_.clear();
    current_ = 0;
    open_ = false;
}

std::vector<std::vector<QVariant>> Query::takeRows()
{
    std::vector<std::vector<QVariant>> r = std::move(rows_);
    // A moved-from vector has no guaranteed content; close() empties it and resets the cursor that
    // pointed into it.
    close();
    return r;
}

void Query::first() { current_ = 0; }
void Query::next() { if (current_ < int(rows_.size())) ++current_; }
void Query::prior() { if (current_ > 0) --current_; }
void Query::last() { current_ = rows_.empty() ? 0 : int(rows_.size()) - 1; }
// The cursor ranges from 0 to the row count, the latter meaning eof: with 3 rows, moveTo(10) gives
// 3 and moveTo(-1) gives 0.
void Query::moveTo(int row) { current_ = qBound(0, row, int(rows_.size())); }
bool Query::eof() const { return current_ >= int(rows_.size()); }
// True on the first row itself, not before it; on an empty result bof() and eof() both hold.
bool Query::bof() const { return current_ == 0; }

int Query::fieldIndex(const QString& name) const
{
    // When two columns share a name, as after a join, the first one wins; the other is reached by
    // its index.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::field(const QString& name) const
{
    int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return field(i);
}

Field Query::field(int i) const
{
    if (i < 0 || i >= names_.size())
        throw DbError(QStringLiteral("Campo %1 não encontrado.").arg(i));
    // Past the last row, or with no rows, the field is null instead of an error; an unknown column
    // throws even then.
    if (eof())
        return Field(names_[i], QVariant(), declTypes_[i]);
    return Field(names_[i], rows_[size_t(current_)][size_t(i)], declTypes_[i]);
}

static bool sameValue(const QVariant& a, const QVariant& b)
{
    // Null matches only null, not 0 or an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // One text is enough to compare both as texts: 5 matches "5" but not "5.0". Without a text the
    // numbers decide, so 1 matches 1.0.
    if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a.toDouble() == b.toDouble();
}

bool Query::locate(const QString& fieldName, const QVariant& value)
{
    int c = fieldIndex(fieldName);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(fieldName));
    // The search starts at the first row wherever the cursor is, so repeating it finds the same
    // row again. A miss leaves the cursor in place.
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (sameValue(rows_[r][size_t(c)], value)) {
            current_ = int(r);
            return true;
        }
    }
    return false;
}
