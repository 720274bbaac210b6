/*
 * Bridges one loopback TCP client and a serial device in raw mode, copying bytes both ways on a
 * background thread. The constructor opens the serial port and a listener on a kernel-chosen
 * loopback port, then starts the thread running copia. Each pass of copia polls the listener, the
 * serial port and the current client. repassa moves one block in the ready direction, and aceita
 * swaps in a new client. The destructor raises m_encerrar, joins the thread and closes every
 * descriptor. Only then does it touch m_cliente outside the thread.
 */
#include "RetransmissorDeBytes.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bounds each poll, so the thread notices m_encerrar within about 50 ms.
constexpr int esperaPorEventoMs = 50;

// Repeats the call on partial writes until every byte is sent. MSG_NOSIGNAL keeps a closed peer
// from raising SIGPIPE. An error or a zero-byte write returns false.
bool escreveTudo(int descritor, const char *dados, ssize_t tamanho)
{
    while (tamanho > 0) {
        const ssize_t escritos = ::send(descritor, dados, size_t(tamanho), MSG_NOSIGNAL);
        // O pseudo-terminal não é socket: send falha com ENOTSOCK e write serve.
        const ssize_t feitos = escritos < 0 && errno == ENOTSOCK ? ::write(descritor, dados, size_t(tamanho)) : escritos;
        if (feitos <= 0)
            return false;
        dados += feitos;
        tamanho -= feitos;
    }
    return true;
}

} // namespace

RetransmissorDeBytes::RetransmissorDeBytes(const QString &portaSerial)
{
    m_serial = ::open(QFile::encodeName(portaSerial).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios modo{};
    if (m_serial >= 0 && tcgetattr(m_serial, &modo) == 0) {
        // Raw mode stops the terminal line discipline from echoing or translating bytes, so the
        // copy is byte-exact.
        cfmakeraw(&modo);
        tcsetattr(m_serial, TCSANOW, &modo);
    }
    m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in endereco lets bind pick a free port, and getsockname then writes the chosen port
    // back into endereco.
    socklen_t tamanho = sizeof endereco;
    if (::bind(m_escuta, reinterpret_cast<sockaddr *>(&endereco), tamanho) != 0 || ::listen(m_escuta, 16) != 0
        || ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0) {
        ::close(m_escuta);
        m_escuta = -1;
    }
    m_porta = ntohs(endereco.sin_port);
    // The thread starts last, after every field it reads has been set.
    m_thread = std::thread([this] { copia(); });
}

RetransmissorDeBytes::~RetransmissorDeBytes()
{
    m_encerrar = true;
    m_thread.join();
    for (int descritor : {m_cliente, m_escuta, m_serial}) {
        if (descritor >= 0)
            ::close(descritor);
    }
}

void RetransmissorDeBytes::copia()
{
    while (!m_encerrar && pronto()) {
        // A snapshot is taken because repassa from the serial side may close and reset m_cliente.
        // The check below then avoids reading a descriptor that was already closed.
        const int clienteVigiado = m_cliente;
        pollfd eventos[] = {{m_escuta, POLLIN, 0}, {m_serial, POLLIN, 0}, {clienteVigiado, POLLIN, 0}};
        if (::poll(eventos, clienteVigiado >= 0 ? 3 : 2, esperaPorEventoMs) <= 0)
            continue;
        if (eventos[1].revents)
            repassa(m_serial, m_cliente);
        if (clienteVigiado >= 0 && m_cliente == clienteVigiado && eventos[2].revents)
            repassa(m_cliente, m_serial);
        // Accepting last lets data already pending from the current client be forwarded before
        // aceita replaces it.
        if (eventos[0].revents)
            aceita();
    }
}

void RetransmissorDeBytes::aceita()
{
    const int novo = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (novo < 0)
        return;
    if (m_cliente >= 0)
        ::close(m_cliente);
    m_cliente = novo;
}

// Sem cliente, o que vem da serial se perde, como na ponte quando a conexão já fechou.
void RetransmissorDeBytes::repassa(int de, int para)
{
    char bloco[64 * 1024];
    const ssize_t lidos = ::read(de, bloco, sizeof bloco);
    // Zero or fewer bytes from the client means it closed or failed, so it is dropped. A failed
    // serial read only skips this round.
    if (lidos <= 0) {
        if (de == m_cliente) {
            ::close(m_cliente);
            m_cliente = -1;
        }
        return;
    }
    // Only a failed write to the client drops it; a failed write to the serial port is ignored.
    if (para >= 0 && !escreveTudo(para, bloco, lidos) && para == m_cliente) {
        ::close(m_cliente);
        m_cliente = -1;
    }
}
