#pragma once

#include <QString>
#include <stdexcept>

// An error of the database; its text is shown by the default handler.
class DbError : public std::runtime_error {
public:
    // codes of our own, beside SQLite's
    enum : int { WrongPassword = -1, NotOurDatabase = -2, Stale = -3 };

    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
    const QString& message() const { return message_; }
    int code() const { return code_; }   // SQLite's extended result code, 0 when none

    // The change is there already: the table, index or trigger exists, the
    // column exists, or a row with the same key exists.
    bool alreadyThere() const
    {
        const int primary = code_ & 0xff;
        if (code_ == 1555 || code_ == 2067)   // SQLITE_CONSTRAINT_PRIMARYKEY, _UNIQUE
            return true;
        if (primary != 0 && primary != 1)     // SQLITE_ERROR, or our own (0)
            return false;
        return message_.contains(QLatin1String(" already exists")) ||
               message_.startsWith(QLatin1String("duplicate column name"));
    }
    // The row was changed or deleted by another connection since it was loaded.
    bool stale() const { return code_ == Stale; }
    // Another connection holds the lock (SQLITE_BUSY, SQLITE_LOCKED).
    bool busy() const { return (code_ & 0xff) == 5 || (code_ & 0xff) == 6; }

private:
    QString message_;
    int code_;
};
