/*
 * Turns SIGTERM and SIGINT into a normal event-loop exit. instala() blocks both signals and opens
 * a signalfd for them. A QSocketNotifier on that descriptor calls QCoreApplication::quit() when a
 * signal arrives. The object owns the descriptor and closes it when destroyed.
 */
#include "EncerramentoPorSinal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <sys/signalfd.h>
#include <unistd.h>

EncerramentoPorSinal::EncerramentoPorSinal(QObject *parent)
    : QObject(parent)
{
}

EncerramentoPorSinal::~EncerramentoPorSinal()
{
    if (m_aviso >= 0)
        ::close(m_aviso);
}

// Os sinais ficam bloqueados e chegam por um signalfd: nada roda dentro de um tratador.
bool EncerramentoPorSinal::instala(QString *erro)
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    // The mask applies to the calling thread and is inherited by threads it creates afterwards.
    if (::pthread_sigmask(SIG_BLOCK, &sinais, nullptr) != 0
        || (m_aviso = ::signalfd(-1, &sinais, SFD_NONBLOCK | SFD_CLOEXEC)) < 0) {
        *erro = QStringLiteral("não foi possível tratar SIGTERM e SIGINT: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    auto *vigia = new QSocketNotifier(m_aviso, QSocketNotifier::Read, this);
    connect(vigia, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo informacao{};
        // Drains every pending signal. The descriptor is non-blocking, so the loop ends when
        // nothing is left to read.
        while (::read(m_aviso, &informacao, sizeof informacao) == ssize_t(sizeof informacao)) {
        }
        QCoreApplication::quit();
    });
    return true;
}
