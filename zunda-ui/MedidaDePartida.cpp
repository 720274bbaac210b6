/*
 * Measures startup: pedida checks the environment, and the filter placed on the window reports the
 * first paint and then ends the event loop.
 */
#include "MedidaDePartida.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdio>

bool MedidaDePartida::pedida()
{
    // Only the variable's presence counts, so even an empty value turns the mode on.
    return qEnvironmentVariableIsSet("ZUNDA_MEDE_PARTIDA");
}

MedidaDePartida::MedidaDePartida(QObject *janela)
    : QObject(janela)
{
    // Parented to the window, the filter is deleted with it.
    janela->installEventFilter(this);
}

bool MedidaDePartida::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Paint) {
        // Removing the filter first means only the first paint prints a line.
        objeto->removeEventFilter(this);
        QElapsedTimer agora;
        agora.start();
        std::printf("primeiro desenho: %lld\n", static_cast<long long>(agora.msecsSinceReference()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    // Returning false lets the paint proceed normally.
    return false;
}
