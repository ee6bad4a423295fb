#pragma once
// The client register's statements that its form shows, with no widgets.

class Query;

namespace Clientes {

// Every client category (every column of CLIENTE_CATEGORIA), by name; reopens `q`
// on its own connection.
void categorias(Query& q);

} // namespace Clientes
