#include "base/db/MemTableModel.h"

#include "base/Formats.h"

#include <QColor>

MemTableModel::MemTableModel(MemTable* table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), vida_(table->vida())
{
    reload();
}

void MemTableModel::reload()
{
    beginResetModel();
    visible_.clear();
    for (int c = 0; viva() && c < table_->columnCount(); ++c)
        if (table_->column(c).visible)
            visible_.push_back(c);
    endResetModel();
}

int MemTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !viva() ? 0 : table_->rowCount();
}

int MemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !viva() ? 0 : int(visible_.size());
}

int MemTableModel::tableColumn(int viewColumn) const
{
    // a table gone (its form being destroyed) has no columns left
    return (viva() && viewColumn >= 0 && viewColumn < int(visible_.size())) ? visible_[size_t(viewColumn)] : -1;
}

int MemTableModel::viewColumn(const QString& name) const
{
    if (!viva())
        return -1;
    int c = table_->columnIndex(name);
    for (size_t i = 0; i < visible_.size(); ++i)
        if (visible_[i] == c)
            return int(i);
    return -1;
}

QColor MemTableModel::evenRowColor()
{
    return QColor(209, 228, 248);
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    int c = tableColumn(index.column());
    if (c < 0)
        return QVariant();
    const MemColumn& col = table_->column(c);
    switch (role) {
    case Qt::DisplayRole:
        return Formats::display(table_->value(index.row(), c), col.type, col.displayFormat);
    case Qt::EditRole:
        return table_->value(index.row(), c);
    case Qt::BackgroundRole:
        // record numbers are 1-based: even numbers are the odd indexes
        if ((index.row() + 1) % 2 == 0)
            return evenRowColor();
        return QVariant();
    case Qt::ForegroundRole:
        if (textColor_) {
            const QColor cor = textColor_(*table_, index.row());
            if (cor.isValid())
                return cor;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (col.type == ColType::Money || col.type == ColType::Float || col.type == ColType::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    int c = tableColumn(section);
    return c < 0 ? QVariant() : QVariant(table_->column(c).label());
}

void MemTableModel::sort(int column, Qt::SortOrder order)
{
    int c = tableColumn(column);
    if (c < 0)
        return;
    beginResetModel();
    table_->sort({{c, order == Qt::DescendingOrder}});
    endResetModel();
}
