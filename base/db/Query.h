#pragma once
// A statement with :name parameters on the connection. open() fetches every
// row into memory and finishes the statement, so no cursor holds a lock. The
// prepared statement is kept by the connection for the next run of the same text.

#include "base/db/Field.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class Connection;
class StatementLease;
struct sqlite3;
struct sqlite3_stmt;

class Query {
public:
    explicit Query(Connection* connection = nullptr);
    explicit Query(const QString& sql, Connection* connection = nullptr);

    Connection* connection() const;

    // statement text
    void setSql(const QString& sql);
    void addLine(const QString& line);   // as the original's SQL.Add
    void clearSql();
    const QString& sql() const { return sql_; }

    // parameters: a date, date-time or time is bound as stored text, a Currency as its REAL
    void setParam(const QString& name, const QVariant& value);
    void clearParams();
    const QHash<QString, QVariant>& params() const { return params_; }   // keys lower case, no colon

    void open();          // runs the statement and keeps its rows
    // Runs the statement and hands each row to `row` straight from the statement,
    // after `begin` (when given) saw its columns (fieldNames, declType): nothing is
    // kept and the query stays closed.
    void openEach(const std::function<void(sqlite3_stmt*)>& begin, const std::function<void(sqlite3_stmt*)>& row);
    int exec();           // runs a statement without rows; returns the rows changed
    void close();         // forgets the rows (the text and parameters stay)
    bool isOpen() const { return open_; }

    // rows
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int recNo() const { return current_ + 1; }   // 1-based
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);   // 0-based
    bool eof() const;
    bool bof() const;
    bool locate(const QString& fieldName, const QVariant& value);

    // fields of the current row
    int fieldCount() const { return int(names_.size()); }
    const QStringList& fieldNames() const { return names_; }
    int fieldIndex(const QString& name) const;   // -1 when absent (case-insensitive)
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field field(const QString& name) const;      // throws DbError when absent
    Field field(int index) const;
    QString declType(int index) const { return declTypes_.value(index); }
    const std::vector<QVariant>& row(int index) const { return rows_[size_t(index)]; }
    // Hands the rows over (no copy) and leaves the query closed.
    std::vector<std::vector<QVariant>> takeRows();

    qint64 lastInsertId() const { return lastInsertId_; }

    // Binds a value to a prepared statement as the data layer stores it.
    static void bindValue(sqlite3_stmt* st, int index, const QVariant& value);
    static QVariant columnValue(sqlite3_stmt* st, int col);

private:
    void prepare(sqlite3* db, StatementLease& st);   // prepared (or reused) and bound
    void readColumns(sqlite3_stmt* st);                // the columns' names and declared types
    // Prepares (or reuses) and binds the statement, runs `steps` on it (they return the
    // last step's code) and throws when that is no SQLITE_DONE; returns the rows changed.
    int run(const std::function<int(sqlite3_stmt*)>& steps);
    [[noreturn]] void fail(sqlite3* db, int rc) const;

    Connection* connection_;
    QString sql_;
    QHash<QString, QVariant> params_;   // key: name without the colon, lower case
    QStringList names_;
    QStringList declTypes_;
    std::vector<std::vector<QVariant>> rows_;
    int current_ = 0;
    bool open_ = false;
    qint64 lastInsertId_ = 0;
};
