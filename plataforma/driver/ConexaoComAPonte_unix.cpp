/*
 * Implements the connection to the bridge on POSIX with a non-blocking socket. Every wait goes
 * through aguarda, which polls for the remaining milliseconds of the Prazo, so connecting, sending
 * and receiving each give up once the deadline passes. All methods share m_descritor; conecta sets
 * it, and fecha, also called by the destructor, resets it to -1.
 */
#include "ConexaoComAPonte.h"

#include <cerrno>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each recebe returns at most 64 KiB (65536 bytes), so a longer reply arrives over several calls.
const int tamanhoDaLeitura = 64 * 1024;

} // namespace

ConexaoComAPonte::~ConexaoComAPonte()
{
    fecha();
}

bool ConexaoComAPonte::conecta(const QByteArray &host, quint16 porta, const Prazo &prazo)
{
    addrinfo dica = {};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    dica.ai_flags = AI_NUMERICSERV;
    addrinfo *enderecos = nullptr;
    // AI_NUMERICSERV fits the port, which is passed as decimal text (9012 becomes "9012"), so no
    // service-name lookup happens.
    if (getaddrinfo(host.constData(), QByteArray::number(porta).constData(), &dica, &enderecos) != 0)
        return false;
    bool conectou = false;
    // Addresses are tried in order until one connects, the list ends or the deadline passes. If an
    // IPv6 address is refused at once, the next IPv4 address still gets the remaining time.
    for (addrinfo *e = enderecos; e && !conectou && !prazo.esgotado(); e = e->ai_next) {
        m_descritor = socket(e->ai_family, e->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, e->ai_protocol);
        conectou = m_descritor >= 0 && conectaA(e->ai_addr, e->ai_addrlen, prazo);
        // Closing after each failed attempt leaves m_descritor at -1 before the next try and after
        // the loop when no address worked.
        if (!conectou)
            fecha();
    }
    freeaddrinfo(enderecos);
    return conectou;
}

bool ConexaoComAPonte::conectaA(const void *endereco, unsigned tamanho, const Prazo &prazo)
{
    if (::connect(m_descritor, static_cast<const sockaddr *>(endereco), socklen_t(tamanho)) == 0)
        return true;
    if (errno != EINPROGRESS || !aguarda(POLLOUT, prazo))
        return false;
    // After the socket becomes writable, SO_ERROR holds the outcome of the background connect. A
    // refused connection shows up here as a nonzero value.
    int erro = 0;
    socklen_t tamanhoDoErro = sizeof erro;
    return getsockopt(m_descritor, SOL_SOCKET, SO_ERROR, &erro, &tamanhoDoErro) == 0 && erro == 0;
}

bool ConexaoComAPonte::envia(const QByteArray &dados, const Prazo &prazo)
{
    qint64 enviados = 0;
    while (enviados < dados.size()) {
        // MSG_NOSIGNAL: a ponte fechando a conexão não pode derrubar o programa com SIGPIPE.
        const ssize_t n = ::send(m_descritor, dados.constData() + enviados, size_t(dados.size() - enviados),
                                 MSG_NOSIGNAL);
        // send may write only part of the data, so the offset advances. EINTR retries at once, and
        // EAGAIN waits for writability within the deadline.
        if (n > 0)
            enviados += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !aguarda(POLLOUT, prazo))
            return false;
    }
    return true;
}

QByteArray ConexaoComAPonte::recebe(const Prazo &prazo)
{
    QByteArray bytes(tamanhoDaLeitura, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::recv(m_descritor, bytes.data(), size_t(bytes.size()), 0);
        if (n > 0) {
            bytes.truncate(int(n));
            return bytes;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // n == 0 is an orderly close by the bridge. It returns empty, just like a failure or a
        // timeout.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !aguarda(POLLIN, prazo))
            return QByteArray();
    }
}

QByteArray ConexaoComAPonte::enderecoDaPonte() const
{
    sockaddr_storage endereco = {};
    socklen_t tamanho = sizeof endereco;
    char host[NI_MAXHOST] = {};
    char porta[NI_MAXSERV] = {};
    if (getpeername(m_descritor, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0
        || getnameinfo(reinterpret_cast<sockaddr *>(&endereco), tamanho, host, sizeof host, porta, sizeof porta,
                       NI_NUMERICHOST | NI_NUMERICSERV)
               != 0)
        return QByteArray();
    // With an IPv6 peer this yields text such as "::1-9012". The result is empty when the socket
    // is not connected.
    return QByteArray(host) + '-' + QByteArray(porta);
}

bool ConexaoComAPonte::aguarda(short evento, const Prazo &prazo)
{
    for (;;) {
        pollfd espera = {int(m_descritor), evento, 0};
        // restanteMs rounds up, so 0.3 ms left waits 1 ms. After EINTR the loop polls again with a
        // freshly computed remainder.
        const int n = ::poll(&espera, 1, prazo.restanteMs());
        if (n > 0)
            return true; // erros e fechamento aparecem na operação seguinte
        if (n == 0 || errno != EINTR)
            return false;
    }
}

void ConexaoComAPonte::fecha()
{
    // The check keeps a repeated fecha, such as the destructor after a failed conecta, from
    // closing -1.
    if (m_descritor >= 0)
        ::close(m_descritor);
    m_descritor = -1;
}
