/*
 * Keeps one service controller per process and lets the main thread poll until the platform side
 * marks the service started or reports that it never will.
 */
#include "ControlaServico_p.h"

#include <QThread>

ControlaServico &ControlaServico::instancia()
{
    static ControlaServico unico;
    return unico;
}

ControlaServico::ControlaServico()
    : d(std::make_unique<Privado>())
{
}

ControlaServico::~ControlaServico() = default;

bool ControlaServico::aguardaInicio()
{
    while (!d->iniciado.load()) {
        if (d->semInicio.load())
            return false;
        // A one-second poll, so startup can lag the actual start by up to a second.
        QThread::msleep(1000);
    }
    return true;
}

void ControlaServico::aguardaFim()
{
    if (d->despachante.joinable())
        d->despachante.join();
}
