/*
 * Reloads the caller's query with the client categories in name order.
 */
#include "core/Clientes.h"

#include "base/db/Query.h"

namespace Clientes {

void categorias(Query& q)
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM CLIENTE_CATEGORIA ORDER BY NOME_CAT"));
    q.open();
}

} // namespace Clientes
