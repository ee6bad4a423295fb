/*
 * Ties a write transaction to an object's lifetime: the constructor takes the lock, commit() or
 * rollback() ends it, and the destructor rolls back whatever is still open. The active_ flag
 * decides which of them still has work to do.
 */
#include "base/db/WriteTransaction.h"

#include "base/db/Connection.h"
#include "base/db/DbError.h"

#include <sqlite3.h>

namespace {

Connection* resolve(Connection* c)
{
    if (!c)
        c = Connection::defaultConnection();
    if (!c)
        throw DbError(QStringLiteral("Não há conexão com o banco de dados."));
    return c;
}

} // namespace

QString WriteTransaction::MsgOcupado()
{
    return QStringLiteral("O banco de dados está sendo gravado por outra estação. Tente novamente em instantes.");
}

QString WriteTransaction::MsgAninhada()
{
    return QStringLiteral("Uma gravação já está em andamento nesta conexão: a nova transação foi recusada.");
}

WriteTransaction::WriteTransaction(Connection* connection) : connection_(resolve(connection))
{
    if (connection_->inTransaction())
        throw DbError(MsgAninhada());
    try {
        connection_->beginTransaction();   // BEGIN IMMEDIATE: the write lock now, or DbError
    } catch (const DbError& e) {
        // The low byte is the primary code, so extended codes are caught too: 517 & 0xff is 5,
        // SQLITE_BUSY.
        if ((e.code() & 0xff) == SQLITE_BUSY || (e.code() & 0xff) == SQLITE_LOCKED)
            throw DbError(MsgOcupado(), e.code());
        throw;
    }
    active_ = true;
}

WriteTransaction::~WriteTransaction()
{
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
        // a connection that failed underneath has rolled back already
    }
}

void WriteTransaction::commit()
{
    if (!active_)
        throw DbError(QStringLiteral("A transação já foi encerrada."));
    try {
        connection_->commit();
    } catch (...) {
        // Cleared before the rollback so the destructor does not try again. A second failure is
        // swallowed, and the caller gets the commit's own error.
        active_ = false;
        try {
            connection_->rollback();
        } catch (...) {
        }
        throw;
    }
    active_ = false;
}

void WriteTransaction::rollback()
{
    if (!active_)
        return;
    // Cleared first, so a rollback that throws is not repeated by the destructor.
    active_ = false;
    connection_->rollback();
}
