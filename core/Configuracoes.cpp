/*
 * Takes a snapshot of the settings row and later compares it with the stored row.
 */
#include "core/Configuracoes.h"

#include "base/db/Query.h"
#include "base/db/TableRecord.h"

namespace Configuracoes {

Carregada carregada(Connection& c, const TableRecord& cfg)
{
    Carregada r;
    // The column names come from the database itself, so a new column joins the comparison without
    // a change here.
    Query info(QStringLiteral("PRAGMA table_info(Config)"), &c);
    info.open();
    for (; !info.eof(); info.next())
        r.colunas << info.field(QStringLiteral("name")).asString();
    for (const QString& coluna : r.colunas)
        r.valores.push_back(cfg.field(coluna).value());
    return r;
}

bool inalterada(Connection& c, const Carregada& antes, const QVariant& rowid)
{
    Query atual(QStringLiteral("SELECT * FROM Config WHERE rowid = :id"), &c);
    atual.setParam(QStringLiteral("id"), rowid);
    atual.open();
    // A deleted row or a different number of columns counts as changed before values are compared.
    bool igual = !atual.isEmpty() && atual.fieldCount() == antes.colunas.size();
    for (int i = 0; igual && i < antes.colunas.size(); ++i) {
        const QVariant& a = antes.valores[size_t(i)];
        const QVariant b = atual.field(antes.colunas[i]).value();
        // Two nulls are equal; a null against a value is a change.
        igual = (a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && a == b);
    }
    return igual;
}

} // namespace Configuracoes
