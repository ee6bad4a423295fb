#pragma once
// A read view of the rows of a data set (a Query or a MemTable), column by
// column with a type and a display label, for the spreadsheet export and the
// reports. The rows stay in their data set; the view only reads them.

#include "base/db/Field.h"
#include "base/db/MemTable.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Query;

class DataRows {
public:
    virtual ~DataRows() = default;

    virtual int columnCount() const = 0;
    virtual QString name(int col) const = 0;
    virtual QString label(int col) const = 0;        // display label (the name when it has none)
    virtual ColType type(int col) const = 0;
    virtual QString displayFormat(int col) const = 0; // empty for the type's default
    // a fixed-width character column (declared CHAR(n))
    virtual bool fixedWidthText(int col) const { (void)col; return false; }

    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int col) const = 0;

    // Leaves the data set's cursor after its last row.
    virtual void moveAfterLast() = 0;

    int columnIndex(const QString& name) const;   // -1 when absent (case-insensitive)
    Field field(int row, int col) const;          // the value read as a field of its type
};

class QueryRows : public DataRows {
public:
    explicit QueryRows(Query& query);   // the query must be open
    int columnCount() const override;
    QString name(int col) const override;
    QString label(int col) const override { return name(col); }
    ColType type(int col) const override { return types_[size_t(col)]; }
    QString displayFormat(int) const override { return QString(); }
    bool fixedWidthText(int col) const override { return fixed_[size_t(col)]; }
    int rowCount() const override;
    QVariant value(int row, int col) const override;
    void moveAfterLast() override;

private:
    Query& q_;
    std::vector<ColType> types_;
    std::vector<bool> fixed_;
};

class MemTableRows : public DataRows {
public:
    explicit MemTableRows(MemTable& table) : t_(table) {}
    int columnCount() const override { return t_.columnCount(); }
    QString name(int col) const override { return t_.column(col).name; }
    QString label(int col) const override { return t_.column(col).label(); }
    ColType type(int col) const override { return t_.column(col).type; }
    QString displayFormat(int col) const override { return t_.column(col).displayFormat; }
    int rowCount() const override { return t_.rowCount(); }
    QVariant value(int row, int col) const override { return t_.value(row, col); }
    void moveAfterLast() override { t_.setCurrent(t_.rowCount()); }

private:
    MemTable& t_;
};
