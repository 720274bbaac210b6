#include "ConexaoComAPonte.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

const int tamanhoDaLeitura = 64 * 1024;

// O Winsock é iniciado uma vez e fica até o fim do processo: a biblioteca não sabe quando o
// programa que a carregou deixa de chamá-la, e DllMain não pode iniciá-lo.
bool winsockIniciado()
{
    static const bool iniciado = [] {
        WSADATA dados;
        return WSAStartup(MAKEWORD(2, 2), &dados) == 0;
    }();
    return iniciado;
}

SOCKET soquete(qintptr descritor)
{
    return SOCKET(descritor);
}

} // namespace

ConexaoComAPonte::~ConexaoComAPonte()
{
    fecha();
}

bool ConexaoComAPonte::conecta(const QByteArray &host, quint16 porta, const Prazo &prazo)
{
    if (!winsockIniciado())
        return false;
    addrinfo dica = {};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    dica.ai_flags = AI_NUMERICSERV;
    addrinfo *enderecos = nullptr;
    if (getaddrinfo(host.constData(), QByteArray::number(porta).constData(), &dica, &enderecos) != 0)
        return false;
    bool conectou = false;
    for (addrinfo *e = enderecos; e && !conectou && !prazo.esgotado(); e = e->ai_next) {
        // Sem herança: um processo filho do programa não fica com a conexão aberta.
        const SOCKET novo = WSASocketW(e->ai_family, e->ai_socktype, e->ai_protocol, nullptr, 0,
                                       WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
        m_descritor = qintptr(novo);
        u_long naoBloqueante = 1;
        conectou = novo != INVALID_SOCKET && ioctlsocket(novo, FIONBIO, &naoBloqueante) == 0
                   && conectaA(e->ai_addr, unsigned(e->ai_addrlen), prazo);
        if (!conectou)
            fecha();
    }
    freeaddrinfo(enderecos);
    return conectou;
}

bool ConexaoComAPonte::conectaA(const void *endereco, unsigned tamanho, const Prazo &prazo)
{
    if (::connect(soquete(m_descritor), static_cast<const sockaddr *>(endereco), int(tamanho)) == 0)
        return true;
    if (WSAGetLastError() != WSAEWOULDBLOCK || !aguarda(POLLOUT, prazo))
        return false;
    int erro = 0;
    int tamanhoDoErro = sizeof erro;
    return getsockopt(soquete(m_descritor), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&erro), &tamanhoDoErro) == 0
           && erro == 0;
}

bool ConexaoComAPonte::envia(const QByteArray &dados, const Prazo &prazo)
{
    int enviados = 0;
    while (enviados < dados.size()) {
        const int n = ::send(soquete(m_descritor), dados.constData() + enviados, dados.size() - enviados, 0);
        if (n > 0)
            enviados += n;
        else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK || !aguarda(POLLOUT, prazo))
            return false;
    }
    return true;
}

QByteArray ConexaoComAPonte::recebe(const Prazo &prazo)
{
    QByteArray bytes(tamanhoDaLeitura, Qt::Uninitialized);
    for (;;) {
        const int n = ::recv(soquete(m_descritor), bytes.data(), bytes.size(), 0);
        if (n > 0) {
            bytes.truncate(n);
            return bytes;
        }
        if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK || !aguarda(POLLIN, prazo))
            return QByteArray();
    }
}

QByteArray ConexaoComAPonte::enderecoDaPonte() const
{
    sockaddr_storage endereco = {};
    int tamanho = sizeof endereco;
    char host[NI_MAXHOST] = {};
    char porta[NI_MAXSERV] = {};
    if (getpeername(soquete(m_descritor), reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0
        || getnameinfo(reinterpret_cast<sockaddr *>(&endereco), socklen_t(tamanho), host, sizeof host, porta,
                       sizeof porta, NI_NUMERICHOST | NI_NUMERICSERV)
               != 0)
        return QByteArray();
    return QByteArray(host) + '-' + QByteArray(porta);
}

// Com select e não WSAPoll: o WSAPoll de versões do Windows ainda em uso não acusa a conexão
// recusada, e a chamada esperaria o prazo inteiro. A recusa aparece no conjunto das exceções.
bool ConexaoComAPonte::aguarda(short evento, const Prazo &prazo)
{
    fd_set pronto;
    fd_set excecao;
    FD_ZERO(&pronto);
    FD_ZERO(&excecao);
    FD_SET(soquete(m_descritor), &pronto);
    FD_SET(soquete(m_descritor), &excecao);
    const int restante = prazo.restanteMs();
    timeval espera = {restante / 1000, (restante % 1000) * 1000};
    // O primeiro argumento é ignorado no Windows; erros e fechamento aparecem na operação seguinte.
    return ::select(0, evento == POLLIN ? &pronto : nullptr, evento == POLLIN ? nullptr : &pronto, &excecao,
                    &espera)
           > 0;
}

void ConexaoComAPonte::fecha()
{
    if (soquete(m_descritor) != INVALID_SOCKET)
        ::closesocket(soquete(m_descritor));
    m_descritor = qintptr(INVALID_SOCKET);
}
