/*
 * Shows a MemTable in a table view and keeps the current row of both in step. setTable() builds
 * the model and hooks up row changes, and reload() starts again from the first row after the list
 * changed. Row moves in the grid reach the list through the selection model and are announced by
 * recordChanged().
 */
#include "base/ui/DbGrid.h"

#include "base/db/MemTable.h"
#include "base/db/MemTableModel.h"

#include <QHeaderView>

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DbGrid::setTable(MemTable* table)
{
    table_ = table;
    MemTableModel* old = model_;
    // The view gets its new model before the old one is deleted, so it never points at a freed
    // model. setModel() also creates a new selection model, which is why the connection below is
    // made again each time.
    model_ = table ? new MemTableModel(table, this) : nullptr;
    setModel(model_);
    delete old;
    if (model_)
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current, const QModelIndex&) {
                    if (table_ && current.isValid())
                        table_->setCurrent(current.row());
                    emit recordChanged(current.isValid() ? current.row() : -1);
                });
    applyWidths();
}

void DbGrid::reload()
{
    if (!model_)
        return;
    model_->reload();
    applyWidths();
    if (table_ && table_->rowCount() > 0)
        setCurrentRecord(0);
    else if (table_)
        table_->setCurrent(0);
}

void DbGrid::applyWidths()
{
    if (!model_)
        return;
    const int charWidth = fontMetrics().averageCharWidth();
    for (int v = 0; v < model_->columnCount(); ++v) {
        // Shown columns need not match the list's columns by position, so the index is translated
        // first. A width of 10 characters at 7 pixels gives 10 * 7 + 8 = 78 pixels; a width of 0
        // leaves the column as it is.
        int c = model_->tableColumn(v);
        int chars = table_->column(c).width;
        if (chars > 0)
            setColumnWidth(v, chars * charWidth + 8);
    }
}

int DbGrid::currentRecord() const
{
    if (!table_ || table_->rowCount() == 0)
        return -1;
    QModelIndex i = currentIndex();
    // A filled list with no current cell in the grid counts as being on its first row.
    return i.isValid() ? i.row() : 0;
}

void DbGrid::setCurrentRecord(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    QModelIndex i = model_->index(row, 0);
    setCurrentIndex(i);
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
    // Needed even though the selection handler does the same: currentRowChanged is not emitted
    // when the grid was already on this row, while the list may be on another.
    table_->setCurrent(row);
}
