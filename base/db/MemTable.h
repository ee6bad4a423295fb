#pragma once
// The in-memory client data set: typed columns, rows, aggregates, sort, locate.
// Cells are kept column by column in their type (numbers, money as its raw value,
// dates as wall-clock milliseconds, texts one after another in one buffer, nulls
// as bits); a cell becomes a QVariant only when it is read.

#include "base/Currency.h"
#include "base/db/Field.h"

#include <QString>
#include <QVariant>
#include <cstdint>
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
    int rowCount() const { return int(rows_); }
    bool isEmpty() const { return rows_ == 0; }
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
    // A query that is not open is run here, its rows read straight into the columns.
    void loadFrom(Query&& q);
    // The statement's rows in place of the table's, read straight into its columns (a
    // table without columns takes the statement's); the query is left closed. On an
    // error the table stays as it was.
    void reloadFrom(Query& q);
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

    // How one column keeps its cells (read them through value()).
    // Until two of its rows differ a column keeps one cell, at place 0, that every row
    // holds (a column wholly null, or zero, costs no room per row); place 1 then takes a
    // value being set, to be compared with it.
    struct Store {
        enum Kind : std::uint8_t { Number, Real, Text, Variant };
        ColType built = ColType::String;   // the column type the cells are kept for
        Kind kind = Text;
        bool uniform = true;               // every row holds the cell at place 0
        size_t rows = 0;                   // the rows the column holds
        std::vector<bool> null;
        std::vector<qint64> number;   // integers, booleans, money (raw), dates (wall-clock ms)
        std::vector<double> real;
        std::vector<char> chars;       // the texts in UTF-8, one after another
        std::vector<quint32> start;    // where a text begins in chars
        std::vector<qint32> length;    // its bytes
        qint64 dropped = 0;            // bytes of texts no longer read
        std::vector<QVariant> variant;   // blobs, and a column whose type changed after it was filled
        // dates a wall-clock time does not give back, texts UTF-8 does not; empty when none
        std::vector<QVariant> exact;
    };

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
    void loadRows(const Query& q);
    void keep(int col, size_t row, const QVariant& v);   // v as it is set
    void stream(Query& q);
    Store& store(int col) const;   // the cells of a column, kept for its present type
    // where a row's cells are kept: rows keep their place in the columns when sorted
    size_t at(size_t row) const { return order_.empty() ? row : order_[row]; }
    void truncate(size_t rows);   // drops the rows added last, from `rows` on

    std::vector<MemColumn> columns_;
    // mutable: a column whose type was changed after it was filled keeps its cells as values
    mutable std::vector<Store> stores_;
    std::vector<quint32> order_;   // the place of each row in the columns; empty: in order
    size_t rows_ = 0;
    int current_ = 0;
};
