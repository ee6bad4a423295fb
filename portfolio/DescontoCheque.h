#pragma once
// The discount of cheques without widgets: the interest rule, the batch list's
// columns, the saving of a list into its cheques under a batch number and the
// reading of a saved batch. The discount form calls them.

#include "base/Currency.h"

class Connection;
class MemTable;

namespace DescontoCheque {

// Interest of a discount: Valor × Taxa / 30 × d / 100 (a monthly percentage,
// a month of 30 days), rounded once to four decimals half to even, then to
// two by Arredonda; 0 when d ≤ 0. Computed in 128 bits.
Currency juroQuatroCasas(Currency valor, Currency taxa, int dias);
Currency CalcularJuroDesconto(Currency valor, Currency taxa, int dias);

struct Gravacao {
    int lote = 0;       // the new batch number; 0 when none was taken
    int gravados = 0;   // cheques written
};
// Writes the valued rows of the list into their cheques, all in one write
// transaction on the connection: the unnumbered rows get one new batch number
// (the greatest LoteDesconto + 1), taken inside it. The rows get the number
// only after the commit; a failure writes nothing and leaves the rows as they were.
Gravacao salvar(MemTable& cheques, Connection* conexao = nullptr);

// The columns of the batch list.
void criarColunas(MemTable& cheques);
// Appends the rows of the cheques of a saved batch, by client and base date.
void carregarLote(MemTable& cheques, int lote);

} // namespace DescontoCheque
