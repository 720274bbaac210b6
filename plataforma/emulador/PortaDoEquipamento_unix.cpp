/*
 * Unix side of the equipment port. It opens either a pseudo-terminal master, keeping its slave
 * open, or a serial device, and sets both raw and non-blocking. It then watches the descriptor
 * with one read and one write notifier. Each read activation drains the descriptor into recebe
 * signals. Writes are appended to a pending buffer and flushed as far as the descriptor accepts,
 * with the write notifier enabled only while bytes remain. A hang-up or error disables the
 * matching notifier and emits falhou. escreve needs a successful abre first, because descarrega
 * uses the write notifier created in passaAVigiar.
 */
#include "PortaDoEquipamento.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Upper bound per read call. le loops, so a larger burst arrives as several recebe signals.
constexpr int tamanhoDoBloco = 64 * 1024;

QString textoDoErro(const char *operacao)
{
    // Reads errno, so it must be called right after the failing call, before anything else can
    // change errno.
    return QStringLiteral("%1: %2").arg(QLatin1String(operacao), QString::fromLocal8Bit(std::strerror(errno)));
}

// Sem eco nem tradução de fim de linha: os bytes das mensagens passam como estão.
bool modoCru(int descritor, bool ajustaVelocidade)
{
    // cfmakeraw turns off echo, line editing and newline translation. Only the real device gets
    // 38400; the pseudo-terminal keeps its speed.
    termios modo{};
    if (::tcgetattr(descritor, &modo) != 0)
        return false;
    ::cfmakeraw(&modo);
    if (ajustaVelocidade && ::cfsetspeed(&modo, B38400) != 0)
        return false;
    return ::tcsetattr(descritor, TCSANOW, &modo) == 0;
}

bool naoBloqueante(int descritor)
{
    // The current flags are read first so O_NONBLOCK is added to them rather than replacing them.
    // FD_CLOEXEC is a descriptor flag and therefore goes through F_SETFD.
    const int sinalizadores = ::fcntl(descritor, F_GETFL);
    return sinalizadores >= 0 && ::fcntl(descritor, F_SETFL, sinalizadores | O_NONBLOCK) == 0
           && ::fcntl(descritor, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

// Descritores do terminal vigiados pelo laço de eventos; a escrita que não coube espera a vez.
class PortaDoEquipamento::Sistema
{
public:
    explicit Sistema(PortaDoEquipamento *porta) : m_porta(porta) {}
    ~Sistema() { fecha(); }

    bool abrePseudoTerminal(QString *erro);
    bool abreDispositivo(const QString &dispositivo, QString *erro);
    void passaAVigiar();
    void escreve(const QByteArray &dados);
    void fecha();

private:
    void le();
    void descarrega();

    PortaDoEquipamento *const m_porta;
    int m_descritor = -1;
    int m_ladoDaPonte = -1;
    QByteArray m_pendente;
    // Offset of the first unsent byte. It returns to 0 only when the whole buffer has gone out.
    int m_jaEscritos = 0;       // do início de m_pendente
    QSocketNotifier *m_leitura = nullptr;
    QSocketNotifier *m_escrita = nullptr;
};

PortaDoEquipamento::PortaDoEquipamento(QObject *parent)
    : QObject(parent)
    , m_sistema(std::make_unique<Sistema>(this))
{
}

PortaDoEquipamento::~PortaDoEquipamento() = default;

bool PortaDoEquipamento::abre(const QString &dispositivo, QString *erro)
{
    const bool aberta = dispositivo.isEmpty() ? m_sistema->abrePseudoTerminal(erro)
                                              : m_sistema->abreDispositivo(dispositivo, erro);
    if (!aberta) {
        // Closes whatever a partial open left behind, e.g. the master when opening the slave
        // failed.
        m_sistema->fecha();
        return false;
    }
    m_sistema->passaAVigiar();
    return true;
}

void PortaDoEquipamento::escreve(const QByteArray &dados)
{
    m_sistema->escreve(dados);
}

bool PortaDoEquipamento::Sistema::abrePseudoTerminal(QString *erro)
{
    // O_NOCTTY keeps the master from becoming the controlling terminal. Non-blocking mode is set
    // afterwards by naoBloqueante.
    m_descritor = ::posix_openpt(O_RDWR | O_NOCTTY);
    // grantpt and unlockpt must succeed before the slave named by ptsname_r can be opened.
    if (m_descritor < 0 || ::grantpt(m_descritor) != 0 || ::unlockpt(m_descritor) != 0 || !naoBloqueante(m_descritor)) {
        *erro = textoDoErro("não foi possível criar o pseudo-terminal");
        return false;
    }
    char nome[128];
    if (::ptsname_r(m_descritor, nome, sizeof nome) != 0) {
        *erro = textoDoErro("ptsname");
        return false;
    }
    m_porta->m_caminho = QString::fromLocal8Bit(nome);
    // The slave is set raw here, so the bridge sees the bytes unchanged from its first open.
    m_ladoDaPonte = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_ladoDaPonte < 0 || !modoCru(m_ladoDaPonte, false)) {
        *erro = textoDoErro("não foi possível preparar o pseudo-terminal");
        return false;
    }
    return true;
}

bool PortaDoEquipamento::Sistema::abreDispositivo(const QString &dispositivo, QString *erro)
{
    m_porta->m_caminho = dispositivo;
    // Non-blocking from the start, so reads and writes never stall the event loop.
    m_descritor = ::open(dispositivo.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_descritor < 0) {
        *erro = textoDoErro(qPrintable(QStringLiteral("não foi possível abrir %1").arg(dispositivo)));
        return false;
    }
    // tcgetattr fails on anything that is not a terminal, so a regular file is rejected here.
    if (!modoCru(m_descritor, true)) {
        *erro = textoDoErro(qPrintable(QStringLiteral("%1 não é uma porta serial utilizável").arg(dispositivo)));
        return false;
    }
    return true;
}

void PortaDoEquipamento::Sistema::passaAVigiar()
{
    m_leitura = new QSocketNotifier(m_descritor, QSocketNotifier::Read, m_porta);
    QObject::connect(m_leitura, &QSocketNotifier::activated, m_porta, [this] { le(); });
    // Starts disabled: an idle, writable descriptor would otherwise fire continuously.
    m_escrita = new QSocketNotifier(m_descritor, QSocketNotifier::Write, m_porta);
    m_escrita->setEnabled(false);
    QObject::connect(m_escrita, &QSocketNotifier::activated, m_porta, [this] { descarrega(); });
}

void PortaDoEquipamento::Sistema::le()
{
    QByteArray bloco(tamanhoDoBloco, Qt::Uninitialized);
    for (;;) {
        // The loop keeps reading until EAGAIN, so one activation delivers everything already
        // available. EINTR simply retries.
        const ssize_t lidos = ::read(m_descritor, bloco.data(), size_t(bloco.size()));
        if (lidos > 0) {
            emit m_porta->recebe(bloco.left(int(lidos)));
            continue;
        }
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos < 0 && errno == EAGAIN)
            return;
        // A read of 0 or any other error stops read watching, so falhou is emitted once instead of
        // on every activation.
        m_leitura->setEnabled(false);
        emit m_porta->falhou(lidos == 0 ? QStringLiteral("a porta %1 foi fechada").arg(m_porta->m_caminho)
                                        : textoDoErro("erro de leitura"));
        return;
    }
}

void PortaDoEquipamento::Sistema::escreve(const QByteArray &dados)
{
    // Appending keeps order: bytes from earlier calls that did not fit go out before these.
    m_pendente += dados;
    descarrega();
}

void PortaDoEquipamento::Sistema::descarrega()
{
    while (m_jaEscritos < m_pendente.size()) {
        const ssize_t escritos = ::write(m_descritor, m_pendente.constData() + m_jaEscritos,
                                         size_t(m_pendente.size() - m_jaEscritos));
        if (escritos > 0) {
            // Partial writes advance the offset. With 100 bytes pending, a write that takes 60
            // leaves m_jaEscritos at 60, and the next write sends the remaining 40.
            m_jaEscritos += int(escritos);
        } else if (escritos < 0 && errno == EAGAIN) {
            // The descriptor is full; the rest waits for the write notifier.
            break;
        } else if (!(escritos < 0 && errno == EINTR)) {
            // A write of 0 or any error other than EINTR stops write watching and reports the
            // failure; the pending bytes stay unsent.
            m_escrita->setEnabled(false);
            emit m_porta->falhou(textoDoErro("erro de escrita"));
            return;
        }
    }
    // The buffer is cleared only once everything is sent, so the offset stays valid while new data
    // is appended behind it.
    if (m_jaEscritos == m_pendente.size()) {
        m_pendente.clear();
        m_jaEscritos = 0;
    }
    m_escrita->setEnabled(!m_pendente.isEmpty());
}

void PortaDoEquipamento::Sistema::fecha()
{
    // Resets every handle to null or -1, so calling it again, as the destructor does after a
    // failed abre, closes nothing twice.
    delete m_leitura;
    delete m_escrita;
    m_leitura = m_escrita = nullptr;
    if (m_ladoDaPonte >= 0)
        ::close(m_ladoDaPonte);
    if (m_descritor >= 0)
        ::close(m_descritor);
    m_ladoDaPonte = m_descritor = -1;
}
