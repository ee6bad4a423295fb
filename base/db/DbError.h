#pragma once

#include <QString>
#include <stdexcept>

// An error of the database; its text is shown by the default handler.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
    const QString& message() const { return message_; }
    int code() const { return code_; }   // SQLite's extended result code, 0 when none

private:
    QString message_;
    int code_;
};
