#pragma once
// Changes SQLite cannot make with ALTER TABLE (a column's type, a table
// constraint, a column whose default or reference ADD COLUMN refuses on a table
// with rows): the table is made anew with the change and its rows copied, as
// SQLite's documented procedure does. Foreign keys are off while it runs, so
// dropping the old table fires no cascade; the rows are checked afterwards.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

namespace TableRebuild {

struct Change {
    QVector<QPair<QString, QString>> types = {};   // column, new type (its other constraints stay)
    QStringList columns = {};                      // column definitions to add at the end
    QStringList constraints = {};                  // table constraints to add
};

// All or nothing: on any failure the table is as it was and DbError is thrown.
// A column to add that exists fails with "duplicate column name", as ADD COLUMN.
// A change that leaves the definition as it is does nothing.
// Must run outside a transaction (foreign keys cannot be switched inside one).
void alter(Connection& connection, const QString& table, const Change& change);
// The same inside the caller's transaction, which must have switched foreign
// keys off before it began; the rows are checked, the caller commits.
void alterInTransaction(Connection& connection, const QString& table, const Change& change);

// The CREATE TABLE text that alter() would make for a table whose stored text
// is createSql, under the name newName (exposed for tests).
QString rewrite(const QString& createSql, const QString& newName, const Change& change, bool* changed = nullptr);

} // namespace TableRebuild
