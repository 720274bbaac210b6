/*
 * Opens a pseudo-terminal pair in raw mode and offers byte reads and writes on the master side,
 * each read bounded by a deadline in milliseconds. The slave descriptor is held open as well, so
 * the program under test can close and reopen the slave path. leAte builds on le, and both draw on
 * the same remaining-time budget.
 */
#include "PseudoTerminal.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    // Sem herança pelos processos filhos: o pseudo-terminal precisa sumir quando o teste o fecha.
    m_mestre = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // grantpt and unlockpt must both succeed before the slave can be opened. On any failure
    // fecha() resets both descriptors to -1, so aberto() reports false.
    if (m_mestre < 0 || grantpt(m_mestre) != 0 || unlockpt(m_mestre) != 0) {
        fecha();
        return;
    }
    m_caminhoEscravo = QString::fromLocal8Bit(ptsname(m_mestre));
    m_escravo = ::open(ptsname(m_mestre), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios modo{};
    tcgetattr(m_escravo, &modo);
    // cfmakeraw turns off echo, line buffering and byte translation, so bytes written on one side
    // arrive unchanged on the other.
    cfmakeraw(&modo);
    tcsetattr(m_escravo, TCSANOW, &modo);
}

PseudoTerminal::~PseudoTerminal()
{
    fecha();
}

bool PseudoTerminal::escreve(const QByteArray &dados)
{
    qint64 total = 0;
    while (total < dados.size()) {
        // write may take fewer bytes than asked. The loop resumes at total: with 10 bytes and 6
        // written, the next call sends the last 4.
        const ssize_t escritos = ::write(m_mestre, dados.constData() + total, size_t(dados.size() - total));
        if (escritos < 0)
            return false;
        total += escritos;
    }
    return true;
}

QByteArray PseudoTerminal::le(int quantos, int prazoMs)
{
    QByteArray lidos;
    QElapsedTimer relogio;
    relogio.start();
    while (lidos.size() < quantos && relogio.elapsed() < prazoMs) {
        pollfd pedido{m_mestre, POLLIN, 0};
        // poll waits only for the time left. A timeout (0) or an error (-1) ends the read with
        // whatever has arrived.
        if (::poll(&pedido, 1, int(prazoMs - relogio.elapsed())) <= 0)
            break;
        char bloco[4096];
        // Reads up to 4096 bytes of whatever is available, so the result can be longer than
        // quantos.
        const ssize_t n = ::read(m_mestre, bloco, sizeof bloco);
        if (n <= 0)
            break;
        lidos.append(bloco, int(n));
    }
    return lidos;
}

QByteArray PseudoTerminal::leAte(const QByteArray &fim, int prazoMs)
{
    QByteArray lidos;
    QElapsedTimer relogio;
    relogio.start();
    while (!lidos.contains(fim) && relogio.elapsed() < prazoMs) {
        // Asking for a single byte makes le return as soon as anything arrives, so fim is checked
        // after each chunk. An empty result means the deadline passed or the read failed.
        const QByteArray mais = le(1, int(prazoMs - relogio.elapsed()));
        if (mais.isEmpty())
            break;
        lidos += mais;
    }
    return lidos;
}

void PseudoTerminal::fecha()
{
    if (m_escravo >= 0)
        ::close(m_escravo);
    if (m_mestre >= 0)
        ::close(m_mestre);
    // With both set to -1, a second call, such as the destructor's after an explicit fecha(),
    // closes nothing.
    m_escravo = m_mestre = -1;
}
