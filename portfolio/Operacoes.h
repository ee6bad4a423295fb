#pragma once
// The statements of the operations list: the moves of a period grouped into
// operations, and the cheques of one operation.

#include <QDate>
#include <QVariant>

class MemTable;
class Query;

namespace Operacoes {

// The log rows whose deposit date lies in the period, grouped by deposit date,
// destination, destination and origin situations, the cheque's situation now,
// the log's origin and the user; latest first.
void listar(Query& q, const QDate& inicio, const QDate& fim);

// What identifies an operation: its group columns (a null matches only null).
struct Operacao {
    QVariant dataDeposito, destino, codSitDestino, codSitOrigem, codSitAtual, codOri, codUsu;
};
Operacao daLinha(const MemTable& t, int row);

// The cheques of the operation's log rows, by due date, name and number, with
// their current situation and origin, and the log row's ID_LOG and ID_CHEQUE.
void detalhes(Query& q, const Operacao& op);

} // namespace Operacoes
