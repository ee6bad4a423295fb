/*
 * Serves the time from one mutex-guarded setting that readers copy whole, so flag, day and hour
 * belong together, and falls back to the system clock while the flag is off.
 */
#include "base/Clock.h"

#include <mutex>

namespace {

struct Ajuste {
    bool fixo = false;
    QDate dia;
    QTime hora;
};

std::mutex g_mutex;
Ajuste g_ajuste;

Ajuste ler()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_ajuste;
}

void gravar(const Ajuste& a)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_ajuste = a;
}

} // namespace

namespace Clock {

QDateTime now()
{
    const Ajuste a = ler();
    if (!a.fixo)
        return QDateTime::currentDateTime();
    QDateTime dt(a.dia, a.hora);
    if (!dt.isValid())   // a time of day that the summer time skips
        dt = QDateTime(a.dia, a.hora.addSecs(3600));
    return dt;
}

QDate today()
{
    const Ajuste a = ler();
    return a.fixo ? a.dia : QDate::currentDate();
}

void set(const QDate& dia, const QTime& hora)
{
    // An invalid time of day becomes noon.
    gravar({true, dia, hora.isValid() ? hora : QTime(12, 0)});
}

void reset()
{
    gravar({});
}

bool isSet()
{
    return ler().fixo;
}

} // namespace Clock

ScopedClock::ScopedClock(const QDate& dia, const QTime& hora)
{
    const Ajuste a = ler();
    antesFixo_ = a.fixo;
    antesDia_ = a.dia;
    antesHora_ = a.hora;
    Clock::set(dia, hora);
}

ScopedClock::~ScopedClock()
{
    // Written with gravar because Clock::set would turn the fixed flag on even where the system
    // clock was in use before.
    gravar({antesFixo_, antesDia_, antesHora_});
}

void ScopedClock::set(const QDate& dia, const QTime& hora)
{
    Clock::set(dia, hora);
}
