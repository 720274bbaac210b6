/*
 * Stands in for the systemd notification socket: a Unix datagram socket bound to a file in its own
 * temporary directory, read until a matching notice arrives or a deadline passes.
 */
#include "EscutaDoSystemd.h"

#include <QDeadlineTimer>
#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

EscutaDoSystemd::EscutaDoSystemd()
{
    m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // qstrncpy cuts the path to fit sun_path and keeps it NUL-terminated.
    qstrncpy(endereco.sun_path, QFile::encodeName(caminho()).constData(), sizeof endereco.sun_path);
    ::bind(m_socket, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco);
}

EscutaDoSystemd::~EscutaDoSystemd()
{
    ::close(m_socket);
}

bool EscutaDoSystemd::esperaAviso(const QByteArray &aviso, int prazoMs)
{
    const QDeadlineTimer prazo(prazoMs);
    while (!prazo.hasExpired()) {
        pollfd pedido{m_socket, POLLIN, 0};
        if (::poll(&pedido, 1, int(prazo.remainingTime())) <= 0)
            return false;
        // One byte stays zero, so QByteArray(datagrama) sees a terminated string; datagrams
        // without the notice are skipped and the loop polls again.
        char datagrama[512] = {};
        if (::recv(m_socket, datagrama, sizeof datagrama - 1, 0) > 0 && QByteArray(datagrama).contains(aviso))
            return true;
    }
    return false;
}
