#pragma once
// Drives a QTableView over a MemTable: titles, formats, the shading of even
// rows, and sorting by a header click (a second click reverses the order).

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

    // the table column shown at a view column (hidden columns are skipped)
    int tableColumn(int viewColumn) const;
    int viewColumn(const QString& name) const;

    static QColor evenRowColor();   // RGB(209,228,248)

    // The text colour of a row (an invalid colour: the grid's default).
    void setTextColor(std::function<QColor(const MemTable&, int row)> fn) { textColor_ = std::move(fn); }

private:
    MemTable* table_;
    std::weak_ptr<const char> vida_;   // of the table
    bool viva() const { return !vida_.expired(); }
    std::vector<int> visible_;
    std::function<QColor(const MemTable&, int)> textColor_;
};
