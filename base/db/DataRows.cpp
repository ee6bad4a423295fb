/*
 * Presents a query's rows column by column. The constructor of QueryRows settles the column types
 * once, from the declared type or the first non-null value; the other methods read straight from
 * the query, which must outlive the view. field() wraps a cell of any view as a Field, with the
 * declared type that Field's date and money tests look for.
 */
#include "base/db/DataRows.h"

#include "base/db/DbError.h"
#include "base/db/Query.h"

int DataRows::columnIndex(const QString& n) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (name(c).compare(n, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

Field DataRows::field(int row, int col) const
{
    QString decl;
    switch (type(col)) {
    case ColType::Date:
    case ColType::DateTime: decl = QStringLiteral("DATETIME"); break;
    case ColType::Money: decl = QStringLiteral("MONEY"); break;
    default: break;
    }
    QVariant v = value(row, col);
    // amounts of a MemTable are Currency values; a field reads them as a number
    if (v.metaType() == QMetaType::fromType<Currency>())
        v = v.value<Currency>().toVariant();
    return Field(name(col), v, decl);
}

QueryRows::QueryRows(Query& query) : q_(query)
{
    if (!q_.isOpen())
        throw DbError(QStringLiteral("A consulta não está aberta."));
    for (int c = 0; c < q_.fieldCount(); ++c) {
        QVariant sample;
        // Stops at the first non-null value; an all-null column leaves the sample invalid.
        for (int r = 0; r < q_.recordCount() && !sample.isValid(); ++r)
            if (!q_.row(r)[size_t(c)].isNull())
                sample = q_.row(r)[size_t(c)];
        QString decl = q_.declType(c).trimmed().toUpper();
        types_.push_back(MemTable::typeFor(decl, sample));
        // "CHAR(5)" counts as fixed width, "VARCHAR(5)" does not.
        fixed_.push_back(decl.startsWith(QLatin1String("CHAR")) || decl.startsWith(QLatin1String("NCHAR")));
    }
}

int QueryRows::columnCount() const
{
    return q_.fieldCount();
}

QString QueryRows::name(int col) const
{
    return q_.fieldNames().value(col);
}

int QueryRows::rowCount() const
{
    return q_.recordCount();
}

QVariant QueryRows::value(int row, int col) const
{
    return q_.row(row)[size_t(col)];
}

void QueryRows::moveAfterLast()
{
    q_.moveTo(q_.recordCount());
}
