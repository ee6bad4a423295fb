#pragma once
// A grid over an in-memory list: the titles, widths and display formats of
// its columns, whole rows selected, unselected rows of even record number
// shaded, and the list's current row following the grid's.

#include <QTableView>

class MemTable;
class MemTableModel;

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    // Shows a list (nullptr: none); the grid keeps a model of its own on it.
    void setTable(MemTable* table);
    MemTable* table() const { return table_; }
    MemTableModel* memModel() const { return model_; }

    // After the list's rows or columns changed: shows them again from the first row.
    void reload();

    // The current row, 0-based; -1 when the list is empty.
    int currentRecord() const;
    void setCurrentRecord(int row);

    // Width of a shown column in pixels (the original's column widths).
    void setColumnPixels(int viewColumn, int pixels) { setColumnWidth(viewColumn, pixels); }

signals:
    void recordChanged(int row);

private:
    void applyWidths();

    MemTable* table_ = nullptr;
    MemTableModel* model_ = nullptr;
};
