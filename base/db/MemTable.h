#pragma once
// The in-memory client data set: typed columns, rows, aggregates, sort, locate.

#include "base/Currency.h"
#include "base/db/Field.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class Query;

enum class ColType { String, Integer, Float, Money, Date, DateTime, Boolean, Blob };

struct MemColumn {
    QString name;
    ColType type = ColType::String;
    QString title;           // display label; the name when empty
    int width = 0;           // display width in characters, 0 for the default
    QString displayFormat;   // the original's display mask, empty for the default
    bool visible = true;

    QString label() const { return title.isEmpty() ? name : title; }
};

class MemTable {
public:
    // Expires with the table: a view may outlive it while its form is destroyed.
    std::weak_ptr<const char> vida() const { return vida_.p; }

    MemTable() = default;

    // columns
    void addColumn(const MemColumn& column);
    void addColumn(const QString& name, ColType type, const QString& title = QString(), int width = 0,
                   const QString& displayFormat = QString());
    void clearColumns();
    int columnCount() const { return int(columns_.size()); }
    const MemColumn& column(int i) const { return columns_[size_t(i)]; }
    MemColumn& column(int i) { return columns_[size_t(i)]; }
    int columnIndex(const QString& name) const;   // -1 when absent (case-insensitive)
    MemColumn* columnByName(const QString& name);

    // rows
    void clear();   // removes every row, keeps the columns
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int appendRow();   // returns the new row's index
    void removeRow(int row);
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& name) const;
    Field field(int row, const QString& name) const;
    void setValue(int row, int col, const QVariant& v);
    void setValue(int row, const QString& name, const QVariant& v);

    // Copies every row of a query; without columns the query's fields define them.
    void loadFrom(const Query& q);
    // The same, taking the rows over instead of copying them: the query is left closed.
    void loadFrom(Query&& q);
    // The column type that a declared SQL type maps to.
    static ColType typeFor(const QString& declType, const QVariant& sample);

    // aggregates
    Currency sum(const QString& name) const;
    int count() const { return rowCount(); }

    // sort by columns (stable); each with its own direction
    struct SortKey {
        int column;
        bool descending = false;
    };
    // keepCurrent: the current row stays on its record (else the first row becomes current)
    void sort(const std::vector<SortKey>& keys, bool keepCurrent = false);
    static int compareValues(const QVariant& a, const QVariant& b, ColType type);

    int locate(const QString& name, const QVariant& value) const;   // row or -1
    // the first row whose columns all hold their values; -1 when none (or a column is absent)
    int locate(const std::vector<std::pair<QString, QVariant>>& values) const;

    // current row, as the original's data set cursor
    int current() const { return current_; }
    void setCurrent(int row) { current_ = row; }
    void first() { current_ = 0; }
    void next() { if (current_ < rowCount()) ++current_; }
    bool eof() const { return current_ >= rowCount(); }

private:
    // each table its own, a copy too
    struct Vida {
        std::shared_ptr<const char> p = std::make_shared<const char>('\0');
        Vida() = default;
        Vida(const Vida&) {}
        Vida& operator=(const Vida&) { return *this; }
    } vida_;
    QVariant normalized(int col, const QVariant& v) const;
    bool isDateColumn(int col) const;
    void columnsFrom(const Query& q);

    std::vector<MemColumn> columns_;
    // mutable: a date kept as its stored text becomes a date when first read
    mutable std::vector<std::vector<QVariant>> rows_;
    int current_ = 0;
};
