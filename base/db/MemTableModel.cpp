/*
 * Serves a Qt view from a MemTable the model does not own. reload() builds visible_, the map from
 * view columns to table columns, and the reading, sorting and editing methods translate through it
 * before they touch the table. viva() checks the table's lifetime token before the pointer is
 * used, so a model left behind by its table reports no rows or columns. An edit goes from
 * setData() through isEditable() and converter() into the table, and only then are the signals
 * sent.
 */
#include "base/db/MemTableModel.h"

#include "base/Formats.h"

#include <QColor>
#include <QDate>

// The table must not be null: its lifetime token is read here, before anything can test it.
MemTableModel::MemTableModel(MemTable* table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), vida_(table->vida())
{
    reload();
}

void MemTableModel::reload()
{
    // The rebuild stays between begin and end of the reset, which makes attached views drop their
    // old indexes and ask for the sizes again.
    beginResetModel();
    visible_.clear();
    // With three columns and the middle one hidden, visible_ becomes {0, 2}, so view column 1 is
    // table column 2. viva() comes first in the condition because columnCount() reads the table.
    for (int c = 0; viva() && c < table_->columnCount(); ++c)
        if (table_->column(c).visible)
            visible_.push_back(c);
    endResetModel();
}

int MemTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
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
    // An absent name gives -1, which visible_ never holds, so it ends in the same -1 as a hidden
    // column.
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
        // an editable cell is edited as the text it shows
        if (isEditable(c))
            return Formats::display(table_->value(index.row(), c), col.type, col.displayFormat);
        return table_->value(index.row(), c);
    // The shading follows the position and not the record, so the stripes still alternate after a
    // sort.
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
    // The table itself is reordered, so other readers of it see the new order too. Without
    // keepCurrent its first row becomes the current one.
    table_->sort({{c, order == Qt::DescendingOrder}});
    endResetModel();
}

void MemTableModel::setEditable(const QStringList& columns)
{
    // The list replaces the previous one. Names are matched at each isEditable() call, so they may
    // be set before the columns exist.
    editaveis_ = columns;
}

bool MemTableModel::isEditable(int tableColumn) const
{
    if (!viva() || tableColumn < 0 || tableColumn >= table_->columnCount())
        return false;
    return editaveis_.contains(table_->column(tableColumn).name, Qt::CaseInsensitive);
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(tableColumn(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

// saida may be written even when the result is false, so read it only after true.
bool MemTableModel::converter(ColType type, const QVariant& entrada, QVariant& saida)
{
    if (type == ColType::Date && entrada.metaType() == QMetaType::fromType<QDate>()) {
        saida = entrada;
        return entrada.toDate().isValid();
    }
    const QString t = entrada.toString().trimmed();
    switch (type) {
    case ColType::String:
        saida = entrada.toString();
        return true;
    case ColType::Integer: {
        QString n = t;
        // Dots are taken as thousands separators: "1.234" gives 1234. A comma stays in the text
        // and makes the conversion fail.
        n.remove(QLatin1Char('.'));
        bool ok = false;
        const qint64 v = n.toLongLong(&ok);
        saida = v;
        return ok;
    }
    case ColType::Float: {
        bool ok = false;
        const double v = Formats::br().toDouble(t, &ok);
        saida = v;
        return ok;
    }
    case ColType::Money: {
        Currency v;
        // Query::prepare() refuses to write an amount that is not storable; refusing it here keeps
        // it out of the table in the first place.
        if (!Currency::tryParse(t, v) || !v.storable())
            return false;
        saida = QVariant::fromValue(v);
        return true;
    }
    case ColType::Date:
    case ColType::DateTime: {
        for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy"}) {
            QDate d = QDate::fromString(t, QString::fromLatin1(f));
            // A two-digit year is read in the 1900s, then moved up a century when below 1950:
            // "05/03/24" gives 1924 and so 2024, while "05/03/75" stays 1975. The slash in the
            // "/yy" test keeps four-digit formats out, so a year typed as 1924 remains 1924.
            if (d.isValid() && d.year() < 1950 && QLatin1String(f).endsWith(QLatin1String("/yy")))
                d = d.addYears(100);
            if (d.isValid()) {
                saida = type == ColType::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const int c = tableColumn(index.column());
    if (!isEditable(c))
        return false;
    QVariant v;
    if (!converter(table_->column(c).type, value, v))
        return false;
    // The value is stored before the signals go out, so their handlers already read the new one.
    table_->setValue(index.row(), c, v);
    emit dataChanged(index, index);
    emit edited(index.row(), c);
    return true;
}
