/*
 * Makes one non-blocking TCP connection attempt to a numeric host and port and sorts the result
 * into accepted, refused or silent, waiting at most esperaMs for the handshake.
 */
#include "SondaDaPonte.h"

#include <cerrno>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// O serviço é local: um endereço que não responde em um segundo não é uma recusa.
constexpr int esperaMs = 1000;

} // namespace

SondaDaPonte::Conexao SondaDaPonte::tenta(const QByteArray &host, quint16 porta)
{
    addrinfo dica{};
    dica.ai_socktype = SOCK_STREAM;
    // The numeric flags keep getaddrinfo from doing any name lookup, so a name instead of an
    // address fails and counts as silence.
    dica.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *enderecos = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(porta).constData(), &dica, &enderecos) != 0)
        return Conexao::SemResposta;
    Conexao conexao = Conexao::SemResposta;
    // Only the first resolved address is tried.
    const int soquete = ::socket(enderecos->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (soquete >= 0) {
        int erro = ::connect(soquete, enderecos->ai_addr, enderecos->ai_addrlen) == 0 ? 0 : errno;
        if (erro == EINPROGRESS) {
            pollfd espera{soquete, POLLOUT, 0};
            socklen_t tamanho = sizeof erro;
            if (::poll(&espera, 1, esperaMs) == 1)
                ::getsockopt(soquete, SOL_SOCKET, SO_ERROR, &erro, &tamanho);
        }
        // A poll timeout leaves erro at EINPROGRESS, which ends up here as SemResposta, as does
        // any error other than ECONNREFUSED.
        conexao = erro == 0 ? Conexao::Aceita : erro == ECONNREFUSED ? Conexao::Recusada : Conexao::SemResposta;
        ::close(soquete);
    }
    ::freeaddrinfo(enderecos);
    return conexao;
}
