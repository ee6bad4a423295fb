#pragma once
// The one database connection: an existing SQLite file opened through Qt SQL,
// with our collation and functions registered on its handle.

#include "base/db/StatementCache.h"

#include <QString>

struct sqlite3;

class Connection {
public:
    explicit Connection(const QString& name = QStringLiteral("principal"));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setDatabaseFile(const QString& path);
    QString databaseFile() const { return file_; }
    // The installation's database password, checked against the hash in the file.
    void setPassword(const QString& password);

    // Opens the existing file; throws DbError (never creates a file).
    void open();
    void close();
    bool isOpen() const;
    // The handle; reopens a closed connection.
    sqlite3* handle();

    void exec(const QString& sql);   // one statement, no parameters, no result
    // The statements that queries on this connection ran, kept for their next run.
    StatementCache& statements() { return statements_; }
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction();

    // How long a statement waits for another connection's lock (tests shorten it).
    static int busyTimeoutMs;

    // The connection that queries use when none is named.
    static Connection* defaultConnection();
    static void setDefaultConnection(Connection* c);

    // Registers the collation and functions on any handle (tools and tests).
    static void registerExtensions(sqlite3* db);
    // Opens a plain handle on an existing file (no password check) with the extensions.
    static sqlite3* openRaw(const QString& path, bool create);
    // What every handle on one of our files gets, however it was opened: extended
    // error codes, the busy timeout, foreign keys, journal_mode=DELETE, a 64 MB page
    // cache and the extensions. Throws DbError (a file that is no database fails here).
    static void prepareHandle(sqlite3* db);
    // Throws DbError when the handle's file was replaced or removed under it
    // (another installation compacted it): its reads would be of the old file.
    static void checkNotMoved(sqlite3* db);
    static QString movedText(const QString& path);

private:
    void checkPassword();

    QString name_;
    QString file_;
    QString password_;
    bool passwordChecked_ = false;
    bool open_ = false;
    sqlite3* handle_ = nullptr;   // the driver's handle while open
    StatementCache statements_;   // finalized before the handle closes
};
