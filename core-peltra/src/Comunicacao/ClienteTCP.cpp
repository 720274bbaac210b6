/*
 * Delivers each report over a fresh TCP connection, handled on a low-priority thread owned by the
 * client. envia() only emits signal_envia. Because the object lives on that thread, slot_envia
 * runs there when called from elsewhere. It then connects, writes, waits for the bytes to drain
 * and disconnects, reusing one QTcpSocket. Host, port and wait stay empty or zero until
 * configuraDestino sets them.
 */
#include "ClienteTCP.h"

#include "EventLoopThread.h"
#include "Loga.h"
#include "ProtegeOperacao.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>

namespace {

// Shared by all instances so each client gets a distinct log name: ClienteTCP_1, ClienteTCP_2 and
// so on.
std::atomic<int> instancias{0};
// Longer data is cut to this many bytes, and the log shows written/total, e.g. 8192/10000.
constexpr qint64 maiorRelatorio = 8192;

} // namespace

ClienteTCP::ClienteTCP()
    : m_nome(QStringLiteral("ClienteTCP_%1").arg(++instancias))
    , m_thread(new EventLoopThread(nullptr, QStringLiteral(__FILE__)))
{
    // Moved before start, so queued slots and the socket parented to this run on the worker
    // thread.
    moveToThread(m_thread);
    m_thread->start(QThread::LowPriority);
    registraTipoStdString(m_nome);
    if (!connect(this, &ClienteTCP::signal_envia, this, &ClienteTCP::slot_envia)) {
        loga(5, QStringLiteral("Falha conectando a signal_envia()"));
        qFatal("[ClienteTCP] Falha conectando signal_envia()");
    }
}

void ClienteTCP::configuraDestino(const QString &host, quint16 porta, int esperaMs)
{
    m_host = host;
    m_porta = porta;
    m_esperaMs = esperaMs;
}

void ClienteTCP::envia(const std::string &dados, QIODevice *)
{
    emit signal_envia(dados);
}

void ClienteTCP::reiniciaConexao()
{
    loga(3, QStringLiteral("método reiniciaConexao() não implementado."));
}

void ClienteTCP::slot_envia(std::string dados)
{
    protegeOperacao(m_nome, "slot_envia", [&] {
        if (!m_socket) {
            m_socket = new QTcpSocket(this);
            if (!connect(m_socket, &QTcpSocket::readyRead, this, &ClienteTCP::readSocket))
                loga(5, QStringLiteral("Falha conectando a readyRead()"));
        }
        // O relatório anterior pode ainda estar saindo: a conexão nova espera a velha fechar.
        if (m_socket->state() != QAbstractSocket::UnconnectedState && !m_socket->waitForDisconnected(m_esperaMs))
            m_socket->abort();

        m_socket->connectToHost(QHostAddress(m_host), m_porta, QIODevice::ReadWrite);
        if (!m_socket->waitForConnected(m_esperaMs)) {
            loga(2, QStringLiteral("Falha conectando a %1:%2").arg(m_host).arg(m_porta));
            m_socket->abort();
            return;
        }

        const qint64 tamanho = qint64(dados.size());
        const qint64 escritos = m_socket->write(dados.data(), std::min(tamanho, maiorRelatorio));
        if (escritos >= 0 && esvaziaEscrita(m_socket, m_esperaMs))
            loga(0, QStringLiteral("Gravados %1/%2 bytes").arg(escritos).arg(tamanho));
        else
            loga(3, QStringLiteral("Erro enviando dados"));
        m_socket->disconnectFromHost();
    });
}

void ClienteTCP::readSocket()
{
    repassaLeituraDoSocket(sender(), m_nome);
}

void ClienteTCP::loga(int nivel, const QString &mensagem) const
{
    ::loga(nivel, m_nome, mensagem);
}
