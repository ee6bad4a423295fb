/*
 * Opens an existing SQLite file through Qt SQL and then works on the driver's raw sqlite3 handle,
 * so statements, transactions and error codes go straight to SQLite. Asking for the handle opens a
 * closed connection: open() lets Qt open the file, takes its handle, prepares it and checks the
 * password, and closes again when one of the last two throws. exec() and the start and end of a
 * transaction go through that handle, after a test that the file was not replaced. The names in
 * use are shared by all threads behind a mutex; the default connection is a plain pointer without
 * a lock.
 */
#include "base/db/Connection.h"

#include "base/db/DbError.h"
#include "base/db/DbPassword.h"
#include "base/db/JetFunctions.h"
#include "base/db/PtbrCollation.h"
#include "base/db/UnicodeLike.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>

namespace {
// Not owned; the destructor of the connection it points to sets it back to null.
Connection* g_default = nullptr;

QString missingFileText(const QString& path)
{
    return QStringLiteral("O banco de dados \"%1\" não foi encontrado.").arg(path);
}
} // namespace

// In milliseconds. It is read when a handle is opened and prepared, so a change does not reach
// handles already open.
int Connection::busyTimeoutMs = 8000;

namespace {
// the Qt connection names in use: two objects never share one (a second open
// of the same name would close the first one's handle under it); installations
// in threads of their own make and drop connections at the same time
QSet<QString>& nomesEmUso()
{
    static QSet<QString> nomes;
    return nomes;
}

QMutex& travaNomes()
{
    static QMutex m;
    return m;
}

QString nomeLivre(const QString& pedido)
{
    // Test and insert share one lock, or two threads could both find a name free. With "principal"
    // taken, the next connection gets "principal#2", then "principal#3".
    QMutexLocker trava(&travaNomes());
    QString nome = pedido;
    for (int n = 2; nomesEmUso().contains(nome); ++n)
        nome = pedido + QLatin1Char('#') + QString::number(n);
    nomesEmUso().insert(nome);
    return nome;
}
} // namespace

Connection::Connection(const QString& name) : name_(nomeLivre(name)) {}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    {
        // The name is given back after Qt dropped its connection; released earlier, another thread
        // could take it and lose its new connection to removeDatabase.
        QMutexLocker trava(&travaNomes());
        nomesEmUso().remove(name_);
    }
    if (g_default == this)
        g_default = nullptr;
}

void Connection::setDatabaseFile(const QString& path)
{
    // A new path closes the old file at once, and the next handle() opens the new one.
    if (path != file_) {
        close();
        passwordChecked_ = false;
    }
    file_ = path;
}

void Connection::setPassword(const QString& password)
{
    // An open connection is not checked again here; the new password counts at the next open.
    if (password != password_)
        passwordChecked_ = false;
    password_ = password;
}

void Connection::registerExtensions(sqlite3* db)
{
    PtbrCollation::registerOn(db);
    UnicodeLike::registerOn(db);
    JetFunctions::registerOn(db);
}

void Connection::prepareHandle(sqlite3* db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    registerExtensions(db);
    // a file that is not a database fails here; a page cache of up to 64 MB
    // keeps the cheque table's pages between the charts' and reports' passes
    // (it is checked against the file at every transaction, as SQLite always does)
    for (const char* pragma : {"PRAGMA foreign_keys=ON", "PRAGMA journal_mode=DELETE", "PRAGMA cache_size=-65536"}) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, pragma, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            // err can be null, and then the handle's own message is used. The text is copied
            // before sqlite3_free releases it.
            QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_free(err);
            throw DbError(msg, rc);
        }
    }
}

QString Connection::movedText(const QString& path)
{
    return QStringLiteral("O arquivo do banco de dados \"%1\" foi substituído por outra estação (compactação).\r\n"
                          "Nada foi gravado: feche o programa e abra-o de novo.").arg(path);
}

void Connection::checkNotMoved(sqlite3* db)
{
    int moved = 0;
    // A file control that fails counts as not moved.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        const char* f = sqlite3_db_filename(db, "main");
        throw DbError(movedText(QString::fromUtf8(f ? f : "")), SQLITE_READONLY_DBMOVED);
    }
}

// The caller owns the handle returned and has to close it; when this throws, it is closed already.
sqlite3* Connection::openRaw(const QString& path, bool create)
{
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("sem memória");
        // SQLite usually gives a handle for a failed open too, to carry the message. Closing null
        // does nothing.
        sqlite3_close(db);
        throw DbError(QStringLiteral("Não foi possível abrir \"%1\": %2").arg(path, msg), rc);
    }
    try {
        prepareHandle(db);
    } catch (const DbError& e) {
        sqlite3_close(db);
        throw DbError(QStringLiteral("Não foi possível abrir \"%1\": %2").arg(path, e.message()), e.code());
    }
    return db;
}

void Connection::open()
{
    if (open_)
        return;
    if (file_.isEmpty() || !QFileInfo(file_).isFile())
        throw DbError(missingFileText(file_));
    if (!QSqlDatabase::contains(name_))
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    QUrl url = QUrl::fromLocalFile(QFileInfo(file_).absoluteFilePath());
    // mode=rw keeps SQLite from creating the file if it vanishes after the test above. The
    // encoding keeps a "?" or "#" in the path from being read as part of the URI.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open())
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                          .arg(file_, db.lastError().text()));
    // Set before the next steps: checkPassword() calls handle(), which would open again while this
    // is false, and close() would do nothing.
    open_ = true;
    handle_ = *static_cast<sqlite3* const*>(db.driver()->handle().data());
    try {
        prepareHandle(handle_);
        checkPassword();
    } catch (const DbError& e) {
        close();
        throw DbError(QStringLiteral("O arquivo \"%1\" não pôde ser aberto como banco de dados: %2")
                          .arg(file_, e.message()), e.code());
    }
}

void Connection::checkPassword()
{
    // A password found right holds for later reopens, until the path or the password changes.
    if (passwordChecked_)
        return;
    if (!DbPassword::present(handle()))
        throw DbError(QStringLiteral("o arquivo não é um banco de dados deste sistema."), DbError::NotOurDatabase);
    if (!DbPassword::verify(handle(), password_))
        throw DbError(QStringLiteral("a senha do banco de dados não confere."), DbError::WrongPassword);
    passwordChecked_ = true;
}

void Connection::close()
{
    if (!open_)
        return;
    // Prepared statements are finalized first, since SQLite does not fully close a handle that
    // still has some.
    statements_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    open_ = false;
    handle_ = nullptr;
}

bool Connection::isOpen() const
{
    return open_;
}

sqlite3* Connection::handle()
{
    if (!open_)
        open();
    return handle_;
}

void Connection::exec(const QString& sql)
{
    sqlite3* h = handle();
    checkNotMoved(h);
    char* err = nullptr;
    int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_free(err);
        throw DbError(msg, rc);
    }
}

// IMMEDIATE takes the write lock now, so a wait for another writer happens here and not in the
// middle of the work.
void Connection::beginTransaction() { exec(QStringLiteral("BEGIN IMMEDIATE")); }
void Connection::commit() { exec(QStringLiteral("COMMIT")); }
void Connection::rollback()
{
    // Does nothing without a transaction, so it also suits an error path where SQLite has already
    // rolled back by itself.
    if (!inTransaction())
        return;
    // also on a file replaced under the handle: the rollback lets its locks go
    char* err = nullptr;
    const int rc = sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_free(err);
        throw DbError(msg, rc);
    }
}

bool Connection::inTransaction()
{
    // SQLite turns autocommit off while a transaction is open. Testing open_ first keeps the
    // question from reopening a closed file.
    return open_ && sqlite3_get_autocommit(handle()) == 0;
}

Connection* Connection::defaultConnection()
{
    return g_default;
}

void Connection::setDefaultConnection(Connection* c)
{
    g_default = c;
}
