#include "SondaDaPonte.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

// O Windows repete a tentativa de conexão depois de uma recusa e só a acusa passados uns 2 s,
// também no endereço local: esperar menos tomaria a recusa por silêncio.
constexpr int esperaMs = 3000;

// O programa não usa o Winsock em outro lugar: iniciado para a sonda e encerrado depois dela.
struct Winsock
{
    bool iniciado;
    Winsock()
    {
        WSADATA dados;
        iniciado = WSAStartup(MAKEWORD(2, 2), &dados) == 0;
    }
    ~Winsock()
    {
        if (iniciado)
            WSACleanup();
    }
};

} // namespace

SondaDaPonte::Conexao SondaDaPonte::tenta(const QByteArray &host, quint16 porta)
{
    const Winsock winsock;
    addrinfo dica{};
    dica.ai_socktype = SOCK_STREAM;
    dica.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *enderecos = nullptr;
    if (!winsock.iniciado || getaddrinfo(host.constData(), QByteArray::number(porta).constData(), &dica, &enderecos) != 0)
        return Conexao::SemResposta;
    Conexao conexao = Conexao::SemResposta;
    const SOCKET soquete = WSASocketW(enderecos->ai_family, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    u_long naoBloqueante = 1;
    if (soquete != INVALID_SOCKET && ioctlsocket(soquete, FIONBIO, &naoBloqueante) == 0) {
        int erro = ::connect(soquete, enderecos->ai_addr, int(enderecos->ai_addrlen)) == 0 ? 0 : WSAGetLastError();
        if (erro == WSAEWOULDBLOCK) {
            // A conexão feita chega no conjunto da escrita; a recusa, no das exceções (o WSAPoll de
            // versões antigas do Windows não a acusa). Sem nenhum dos dois no prazo, fica o silêncio.
            fd_set conectado;
            fd_set excecao;
            FD_ZERO(&conectado);
            FD_ZERO(&excecao);
            FD_SET(soquete, &conectado);
            FD_SET(soquete, &excecao);
            timeval espera = {esperaMs / 1000, (esperaMs % 1000) * 1000};
            int tamanho = sizeof erro;
            if (::select(0, nullptr, &conectado, &excecao, &espera) == 1)
                getsockopt(soquete, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&erro), &tamanho);
        }
        conexao = erro == 0 ? Conexao::Aceita : erro == WSAECONNREFUSED ? Conexao::Recusada : Conexao::SemResposta;
    }
    if (soquete != INVALID_SOCKET)
        closesocket(soquete);
    freeaddrinfo(enderecos);
    return conexao;
}
