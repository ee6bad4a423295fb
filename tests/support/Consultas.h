#pragma once
// Reading the test database back: one value, or every row as text.

#include "base/db/Query.h"

#include <QStringList>
#include <QVariant>

namespace Consulta {

// The first value of the first row; an invalid QVariant when there is none.
inline QVariant valor(const QString& sql)
{
    Query q(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// The same as text, a null (or no row) as "-".
inline QString texto(const QString& sql)
{
    Query q(sql);
    q.open();
    return q.eof() || q.field(0).isNull() ? QStringLiteral("-") : q.field(0).value().toString();
}

// Every row, its values joined by '|' (a null as "-").
inline QStringList linhas(const QString& sql)
{
    Query q(sql);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next()) {
        QStringList f;
        for (int i = 0; i < q.fieldCount(); ++i)
            f << (q.field(i).isNull() ? QStringLiteral("-") : q.field(i).value().toString());
        r << f.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace Consulta
