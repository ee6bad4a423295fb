#pragma once
// Shared: the move of picked cheques to a destination situation. The deposit,
// the borderô discount and the cancel of the operations list go through it.
//
// Every cheque gets the destination text, today's deposit date and the new
// situation, and one LogCheque row; all of it, with the operation number, in
// one write transaction. Each update is guarded by the situation the cheque
// had when it was listed: a cheque that another installation moved or deleted
// since then rolls the whole move back (DbError, MsgListaDesatualizada()).

#include "base/db/Query.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class Connection;
class WriteTransaction;

namespace MovimentoCheques {

struct ChequeListado {
    int id = 0;
    int codSitListada = 0;   // the cheque's situation as the list saw it
};

struct Movimento {
    std::vector<ChequeListado> cheques;   // in the list's order
    int codSitDestino = 0;
    QString destino;                      // written trimmed
    std::optional<int> codOri;            // the log rows' origin; none: NULL
    QString codUsu;                       // the logged-in user; empty or not a number: NULL
};

QString MsgListaDesatualizada();

// The one writer of LogCheque rows: the move below and the cheque form's save
// of a changed situation or destination. Destination (trimmed), today's
// deposit date, the destination situation, now, origin, user (a number, else
// NULL) and operation number are the same for every row it writes.
class LogCheque {
public:
    LogCheque(WriteTransaction& t, const QString& destino, int codSitDestino, std::optional<int> codOri,
              const QString& codUsu, std::optional<int> codOperacao);
    void gravar(int idCheque, int codSitOrigem);

private:
    Query ins_;
};

// Takes the next operation number and moves every cheque under it, in one
// write transaction on the connection (the default one when null). Returns the
// number. On any error nothing is written and DbError is thrown.
int mover(const Movimento& m, Connection* connection = nullptr);

// The same inside the caller's transaction, under the given operation number
// (none: the log rows carry a null one).
void mover(WriteTransaction& t, const Movimento& m, std::optional<int> codOperacao);

// The cancel of one cheque's move (the operations list): the cheque goes back
// to the move's origin situation, "Deposito Cancelado", no deposit date; the
// log row is deleted; all in one write transaction. Refused (DbError, nothing
// changed) when the log row is gone or the cheque is no longer in the
// situation the list showed (MsgListaDesatualizada), or when the log row
// records no origin situation (MsgSemSituacaoOrigem).
struct Cancelamento {
    int idLog = 0;
    int idCheque = 0;
    int codSitListada = 0;   // the cheque's situation as the list saw it
};
void cancelar(const Cancelamento& c, Connection* connection = nullptr);
QString MsgSemSituacaoOrigem();

} // namespace MovimentoCheques
