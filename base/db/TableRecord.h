#pragma once
// The rows of one table, edited as the original's data-aware query:
// inactive / browse / edit / insert, append, edit, setField, post, cancel, remove.
// setField converts by the column's declared type (dates to the stored text,
// money through Currency, integers, yes/no as 0/1) and refuses a value that
// does not convert with a DbError, the buffer unchanged.

#include "base/db/Field.h"
#include "base/db/Query.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class Connection;

class TableRecord {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    TableRecord(const QString& table, const QString& keyColumn, Connection* connection = nullptr);

    const QString& table() const { return table_; }
    const QString& keyColumn() const { return key_; }

    // Opens "SELECT * FROM table" followed by tail (a WHERE/ORDER BY with :params);
    // the table's columns are read anew, so a layout changed since is followed.
    void open(const QString& tail = QString(), const QHash<QString, QVariant>& params = {});
    void refresh();   // runs the last open again, keeping the current key when it is still there
    void close();

    State state() const { return state_; }
    bool isActive() const { return state_ != State::Inactive; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    int recordCount() const { return rows_.recordCount(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    void first();
    void next();
    bool eof() const { return rows_.eof(); }
    int recNo() const { return rows_.recNo(); }
    bool locate(const QString& fieldName, const QVariant& value);

    bool hasField(const QString& name) const;
    // The declared type of a column, upper case ("" when there is no such column).
    QString fieldType(const QString& name) const;
    Field field(const QString& name) const;   // the edit buffer while editing
    void setField(const QString& name, const QVariant& value);

    void append();
    void edit();
    // INSERT, or UPDATE by key guarded by the loaded values of the columns
    // written and of those read (shown) since the open: a row another
    // connection changed or deleted meanwhile is refused with a DbError whose
    // stale() is true, nothing written. A failure keeps the row and its state.
    void post();
    void cancel();
    // Deletes the current row, guarded as post() (from the row as loaded): a row
    // another connection changed or deleted meanwhile is refused with a stale
    // DbError, the record left as it was.
    void remove();

    // Listeners called after every change of state, of the current row or of a
    // field; any number of them. addListener returns the id removeListener takes.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    // One listener of its own slot, replaced by the next call (empty: none).
    void setStateChanged(std::function<void()> fn);

    // The value a column would store for v (what setField writes); throws a
    // DbError when v does not convert.
    QVariant storable(const QString& name, const QVariant& v) const;

private:
    void loadColumns();
    int columnIndex(const QString& name) const;
    QVariant storable(int column, const QVariant& v) const;
    void notify();
    QStringList guardOf(Query& q, const std::vector<QVariant>& loaded, int keyCol) const;

    struct Column {
        QString name;
        QString type;   // upper case
        bool pk = false;
        bool notNull = false;
    };

    QString table_;
    QString key_;
    Connection* connection_;
    std::vector<Column> columns_;
    Query rows_;
    QString tail_;
    QHash<QString, QVariant> params_;
    State state_ = State::Inactive;
    std::vector<QVariant> buffer_;
    QSet<int> assigned_;
    mutable QSet<int> seen_;   // columns read since the open: the update's guard
    int savedRow_ = 0;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
    int ownListener_ = 0;   // the one of setStateChanged
};
