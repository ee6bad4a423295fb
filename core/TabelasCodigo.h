#pragma once
// The code tables that the lookup form and the code registers may work on:
// a fixed list of table, code column and name column. The names that an
// opener passes are checked against it, and only the list's own names reach
// the SQL text.

#include <QString>

class Query;

struct TabelaCodigo {
    const char* tabela;
    const char* codigo;
    const char* descricao;
    bool codigoInteiro;   // the code column holds integers
    bool cadastro;        // the code register may edit it
};

namespace TabelasCodigo {

// The entry of the list with those names (compared without regard to case);
// nullptr when they are not on the list.
const TabelaCodigo* pesquisa(const QString& tabela, const QString& codigo, const QString& descricao);
// The same, for the code registers.
const TabelaCodigo* cadastro(const QString& tabela, const QString& codigo, const QString& descricao);

// The text of the refusal of names that are not on the list.
QString MsgNaoPermitida(const QString& tabela);

// The next free code: the greatest code read as an integer plus one (1 for an
// empty table), on the given query. Throws when the greatest code is no number.
qint64 ProximoCodigo(Query& q, const TabelaCodigo& t);

// A code typed for a table whose codes are integers must be a whole number.
bool CodigoValido(const TabelaCodigo& t, const QString& codigo);
QString MsgCodigoInvalido(const QString& codigo);

// The code as it is compared with the code column (a number for an integer column).
QVariant valorCodigo(const TabelaCodigo& t, const QString& codigo);

} // namespace TabelasCodigo
