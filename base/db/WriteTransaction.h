#pragma once
// A write transaction on one connection: BEGIN IMMEDIATE when made, rolled
// back when it goes out of scope without commit(). Several installations may
// share the database file, so a write of more than one row, and every
// "greatest code + 1", runs inside one of these: the write lock is held from
// the start (another writer waits up to the busy timeout), and a failure
// leaves nothing half written.
//
//   WriteTransaction t;                     // the default connection
//   const int op = DM->getCodOperacaoLOG(t);
//   ... inserts and updates with op ...
//   t.commit();                             // any throw before this rolls all back
//
// Nesting is refused: making a WriteTransaction on a connection that is
// already inside a transaction (of this class or any other) throws DbError and
// leaves the outer transaction as it was. A routine that writes inside the
// caller's transaction takes it as a parameter (WriteTransaction&) instead of
// opening its own; so an inner failure can never be rolled back alone while
// the outer writes are committed.

#include <QString>

class Connection;

class WriteTransaction {
public:
    // Begins at once; throws DbError when the connection is already in a
    // transaction or the write lock cannot be had within the busy timeout.
    explicit WriteTransaction(Connection* connection = nullptr);
    ~WriteTransaction();   // rolls back unless committed; never throws
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Writes everything for good. A failed commit rolls back and throws DbError;
    // after commit() (or its failure) the transaction is over.
    void commit();
    // Drops every write now (as the destructor does).
    void rollback();

    // True from the start until commit() or rollback().
    bool active() const { return active_; }
    Connection& connection() const { return *connection_; }

    // The text of the refusal of a transaction inside another.
    static QString MsgAninhada();
    // The text when another installation kept the write lock beyond the busy timeout
    // (the DbError keeps SQLite's code).
    static QString MsgOcupado();

private:
    Connection* connection_;
    bool active_ = false;
};
