/*
 * A thread started in the constructor connects to the loopback port and sends the message
 * repeatedly. para(), called from another thread, shuts the socket down to unblock a stuck send.
 * The destructor stops the sender and joins its thread. Counters are atomic because the test
 * thread reads them.
 */
#include "ClienteQueInunda.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ClienteQueInunda::ClienteQueInunda(quint16 porta, QByteArray mensagem, int repeticoes)
    : m_mensagem(std::move(mensagem))
    , m_repeticoes(repeticoes)
    , m_thread([this, porta] { envia(porta); })
{
}

ClienteQueInunda::~ClienteQueInunda()
{
    para();
    m_thread.join();
}

// shutdown() destrava um send() parado; o descritor só é fechado pela própria thread.
void ClienteQueInunda::para()
{
    // A value of -1 means the socket is not created yet or has been given up, so there is nothing
    // to shut down.
    const int descritor = m_descritor;
    if (descritor >= 0)
        ::shutdown(descritor, SHUT_RDWR);
}

void ClienteQueInunda::envia(quint16 porta)
{
    const int descritor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(porta);
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_descritor = descritor;
    if (descritor >= 0 && ::connect(descritor, reinterpret_cast<const sockaddr *>(&destino), sizeof destino) == 0) {
        for (int i = 0; i < m_repeticoes; ++i) {
            for (qint64 feito = 0; feito < m_mensagem.size();) {
                // MSG_NOSIGNAL makes a send on a closed connection return an error instead of
                // raising SIGPIPE.
                const ssize_t n = ::send(descritor, m_mensagem.constData() + feito, size_t(m_mensagem.size() - feito),
                                         MSG_NOSIGNAL);
                if (n <= 0) {
                    // Setting i to m_repeticoes ends the outer loop as well.
                    i = m_repeticoes;
                    break;
                }
                feito += n;
                m_enviados += n;
            }
        }
    }
    // Cleared before close, so para() stops seeing a number that close is about to release.
    m_descritor = -1;
    if (descritor >= 0)
        ::close(descritor);
    m_terminou = true;
}
