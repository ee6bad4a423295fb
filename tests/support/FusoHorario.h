#pragma once
// A time zone for one scope (TZ), put back when it ends. Date rules are also
// tried under America/Sao_Paulo, whose summer time began at midnight
// (2018-11-04 00:00 did not exist there).

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class FusoHorario {
public:
    explicit FusoHorario(const char* tz) : tinha_(qEnvironmentVariableIsSet("TZ")), antes_(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~FusoHorario()
    {
        if (tinha_)
            qputenv("TZ", antes_);
        else
            qunsetenv("TZ");
        tzset();
    }
    FusoHorario(const FusoHorario&) = delete;
    FusoHorario& operator=(const FusoHorario&) = delete;

private:
    bool tinha_;
    QByteArray antes_;
};
