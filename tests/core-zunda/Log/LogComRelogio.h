#ifndef LOGCOMRELOGIO_H
#define LOGCOMRELOGIO_H

#include "LogDebug.h"

// Logger com relógio ajustável e acesso ao seu mutex.
class LogComRelogio : public LogDebug
{
public:
    using LogDebug::LogDebug;

    QDateTime relogio{QDate(2027, 1, 15), QTime(14, 3, 7, 123)};
    QMutex &trava() { return mutex(); }

protected:
    QDateTime agora() const override { return relogio; }
};

#endif
