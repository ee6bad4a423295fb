/*
 * Keeps the database password as a hash in the single row of the table SenhaBanco. store() writes
 * it, present() tells whether a file has the table at all, and verify() compares a password with
 * the stored hash. Connection asks present() before verify(), so a file without the table is not
 * reported as a wrong password.
 */
#include "base/db/DbPassword.h"

#include "base/PasswordHash.h"
#include "base/db/DbError.h"

#include <sqlite3.h>

namespace DbPassword {

void store(sqlite3* db, const QString& password)
{
    QByteArray hash = PasswordHash::hash(password).toUtf8();
    char* err = nullptr;
    // Emptying the table first keeps it at one row, which the LIMIT 1 in verify() relies on.
    int rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS SenhaBanco (HASH TEXT NOT NULL); DELETE FROM SenhaBanco;",
                          nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw DbError(msg, rc);
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO SenhaBanco (HASH) VALUES (?1)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
}

bool present(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'SenhaBanco'", -1, &st,
                                nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    }
    // SQLITE_ROW means the table is there, SQLITE_DONE that it is not; other codes are failures,
    // not an answer.
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    return rc == SQLITE_ROW;
}

bool verify(sqlite3* db, const QString& password)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT HASH FROM SenhaBanco LIMIT 1", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        if (sqlite3_errcode(db) == SQLITE_NOTADB || sqlite3_errcode(db) == SQLITE_CORRUPT)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
        return false;   // no hash: not a file of this installation
    }
    // Stays empty when the table has no row, which makes the result false without asking
    // PasswordHash.
    QString hash;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        hash = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
    return !hash.isEmpty() && PasswordHash::verify(hash, password);
}

} // namespace DbPassword
