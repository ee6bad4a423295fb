#pragma once
// Shared: the "greatest code + 1" of the numbered columns. A number is taken
// and used inside the same write transaction (the caller's, passed in), so two
// installations that share the file never receive the same one. Table and
// column names come only from the fixed lists of the code: the columns below
// and the integer codes of the code tables (core/TabelasCodigo).

#include <QString>
#include <QtGlobal>

class WriteTransaction;
struct TabelaCodigo;

enum class Numerado {
    OperacaoLog,      // LogCheque.COD_OPERACAO: the rows of one operation share it
    LoteDesconto,     // Cheque.LoteDesconto: a discount batch
    Convenio,         // Convenio.COD_CON: a bank agreement of the custody remittance
    Bordero,          // Bordero.COD_BOR
    Cliente,          // Cliente.cod_cli: clients made by the register, the title form, the import
};

namespace Numeracao {

// The greatest value of the column plus 1; 1 when no row holds one. Throws
// DbError when the transaction is over, and when the greatest value is a text
// that is no whole number.
qint64 proximo(WriteTransaction& t, Numerado coluna);
// The same for the code column of a code table whose codes are integers
// (throws DbError for a table whose codes are texts).
qint64 proximo(WriteTransaction& t, const TabelaCodigo& tabela);

// Table and column of a numbered column, as the list holds them.
QString tabela(Numerado coluna);
QString coluna(Numerado coluna);

} // namespace Numeracao
