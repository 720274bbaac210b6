/*
 * Collects status reports on localhost TCP. Each accepted connection gets its own pbs::Message in
 * m_recepcoes. Incoming bytes are fed through percorreMensagens, and every complete message body
 * is printed as one line on stdout, while a failed parse goes to stderr. On disconnection the
 * entry is dropped and the socket deleted.
 */
#include "ReceptorDeStatus.h"

#include "PercorreMensagens.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

ReceptorDeStatus::ReceptorDeStatus(QObject *parent)
    : QObject(parent)
    , m_servidor(new QTcpServer(this))
{
    connect(m_servidor, &QTcpServer::newConnection, this, &ReceptorDeStatus::aceita);
}

bool ReceptorDeStatus::escuta(quint16 porta, QString *erro)
{
    if (m_servidor->listen(QHostAddress::LocalHost, porta))
        return true;
    *erro = QStringLiteral("não foi possível escutar em 127.0.0.1:%1: %2").arg(porta).arg(m_servidor->errorString());
    return false;
}

void ReceptorDeStatus::aceita()
{
    // One newConnection signal can cover several pending connections, so they are all drained
    // here.
    while (QTcpSocket *conexao = m_servidor->nextPendingConnection()) {
        m_recepcoes.insert(conexao, pbs::Message());
        connect(conexao, &QTcpSocket::readyRead, this, [this, conexao] { le(conexao); });
        connect(conexao, &QTcpSocket::disconnected, this, [this, conexao] { encerra(conexao); });
        // Reads at once, in case bytes arrived before readyRead was connected.
        le(conexao);
    }
}

void ReceptorDeStatus::le(QTcpSocket *conexao)
{
    // aceita always creates the entry, and the hash is not changed during the callback, so this
    // reference stays valid inside it.
    pbs::Message &recepcao = m_recepcoes[conexao];
    percorreMensagens(recepcao, conexao->readAll(), [&recepcao](pbs::Message::ParseResult resultado) {
        if (resultado != pbs::Message::MessageReady) {
            std::fprintf(stderr, "receptor-status: relatório descartado: %s\n", pbs::Message::resultText(resultado));
            return;
        }
        std::fwrite(recepcao.content().constData(), 1, size_t(recepcao.content().size()), stdout);
        std::fputc('\n', stdout);
        // Flushed per report, so a reader of the pipe sees each line immediately.
        std::fflush(stdout);
    });
}

void ReceptorDeStatus::encerra(QTcpSocket *conexao)
{
    m_recepcoes.remove(conexao);
    // deleteLater, because this runs from the socket's own disconnected signal.
    conexao->deleteLater();
}
