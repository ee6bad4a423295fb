#pragma once
// Drives a QTableView over a MemTable: titles, formats, the shading of even
// rows, and sorting by a header click (a second click reverses the order).
// In edit mode the columns named take typed text, converted by the column's
// type; a text that does not convert (an empty one included) is refused.

#include "base/db/MemTable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>

class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MemTableModel(MemTable* table, QObject* parent = nullptr);

    MemTable* table() const { return table_; }
    // Call after the table's rows or columns changed.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Edit mode on those columns (none: read-only again).
    void setEditable(const QStringList& columns);
    bool isEditable(int tableColumn) const;
    // The value a typed text stands for in a column of that type; false when it does not convert.
    static bool converter(ColType type, const QVariant& entrada, QVariant& saida);

    // the table column shown at a view column (hidden columns are skipped)
    int tableColumn(int viewColumn) const;
    int viewColumn(const QString& name) const;

    static QColor evenRowColor();   // RGB(209,228,248)

    // The text colour of a row (an invalid colour: the grid's default).
    void setTextColor(std::function<QColor(const MemTable&, int row)> fn) { textColor_ = std::move(fn); }

signals:
    // a cell was changed by an edit
    void edited(int row, int tableColumn);

private:
    MemTable* table_;
    QStringList editaveis_;
    std::weak_ptr<const char> vida_;   // of the table
    bool viva() const { return !vida_.expired(); }
    std::vector<int> visible_;
    std::function<QColor(const MemTable&, int)> textColor_;
};
