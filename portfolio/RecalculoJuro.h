#pragma once
// The interest of listed cheques computed again and stored, with no widgets:
// the interest search calls it with its filters.

#include "base/FiltroPesquisa.h"

#include <QSet>
#include <QString>
#include <optional>

class Connection;
class Progresso;

namespace RecalculoJuro {

// The FROM part of the interest search's statements (cheques with a
// situation, their origin and client).
QString origem();

// Reads again, inside one write transaction, the cheques that the conditions
// select and that `listados` holds (a cheque deleted since is skipped, another
// installation's change is the input), computes each one's interest and
// writes the changed ones in one statement. How many were written; none when
// cancelled (nothing written). A database error throws, nothing written.
std::optional<int> recalcular(const FiltroPesquisa::Condicoes& c, const QSet<qint64>& listados, bool cobranca,
                              Progresso& progresso, Connection* connection = nullptr);

} // namespace RecalculoJuro
