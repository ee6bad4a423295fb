#pragma once
// One value of a row, read as the original's fields: a null reads as "", 0 or false.

#include "base/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

class Field {
public:
    Field() = default;
    Field(QString name, QVariant value, QString declType = {})
        : name_(std::move(name)), value_(std::move(value)), declType_(std::move(declType)) {}

    const QString& name() const { return name_; }
    const QVariant& value() const { return value_; }
    const QString& declType() const { return declType_; }   // declared column type, upper-case
    bool isNull() const { return !value_.isValid() || value_.isNull(); }
    bool isDate() const;   // declared as a date, date-time or time
    bool isMoney() const;  // declared MONEY

    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    Currency asCurrency() const;
    QDateTime asDateTime() const;   // invalid when null or not a date
    QDate asDate() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

private:
    QString name_;
    QVariant value_;
    QString declType_;
};
