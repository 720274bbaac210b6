/*
 * Probes the configured NTP server. The constructor takes the server and port from the
 * configuration and starts an asynchronous lookup when the server is a name rather than an
 * address. enviaConsulta sends through NtpClient once an address is known; otherwise it marks the
 * query pending and starts resolution, and servidorResolvido sends the pending query. Each reply
 * stores the reference and origin times, emits them through signalDateTimeNtp and logs them.
 */
#include "NtpTest.h"

#include "EnderecosDasSondas.h"
#include "Loga.h"
#include "NtpClient.h"

#include <QHostInfo>

NtpTest::NtpTest(QObject *parent)
    : QObject(parent)
    , m_client(new NtpClient(this))
{
    const EnderecosDasSondas enderecos = EnderecosDasSondas::configurados();
    m_nomeDoServidor = enderecos.servidorNtp;
    // A host name does not parse as an address, so m_servidor stays null and the lookup below is
    // needed.
    m_servidor = QHostAddress(m_nomeDoServidor);
    m_porta = enderecos.portaNtp;
    connect(m_client, &NtpClient::replyReceived, this, &NtpTest::onReplyReceived);
    if (m_servidor.isNull())
        resolveServidor();
}

// Um nome de servidor é resolvido sem parar a janela; as consultas esperam o endereço.
void NtpTest::resolveServidor()
{
    // A second call during a lookup starts nothing, so at most one lookup runs at a time.
    if (m_resolvendo)
        return;
    m_resolvendo = true;
    // With this object as the receiver, the result is delivered to servidorResolvido in this
    // object's thread.
    QHostInfo::lookupHost(m_nomeDoServidor, this, &NtpTest::servidorResolvido);
}

// O socket da consulta é IPv4 e IPv6; entre os endereços do nome, vale o primeiro IPv4.
void NtpTest::servidorResolvido(const QHostInfo &info)
{
    m_resolvendo = false;
    const QList<QHostAddress> enderecos = info.addresses();
    // On failure m_servidor stays null, so the next enviaConsulta tries the lookup again.
    if (info.error() != QHostInfo::NoError || enderecos.isEmpty()) {
        loga(3, QStringLiteral("NtpTest"), QStringLiteral("Servidor NTP \"%1\" não encontrado: %2")
                                               .arg(m_nomeDoServidor, info.errorString()));
        return;
    }
    // The first address is the fallback when the name has no IPv4 address.
    m_servidor = enderecos.first();
    for (const QHostAddress &endereco : enderecos) {
        if (endereco.protocol() == QAbstractSocket::IPv4Protocol) {
            m_servidor = endereco;
            break;
        }
    }
    loga(1, QStringLiteral("NtpTest"), QStringLiteral("Servidor NTP %1 em %2").arg(m_nomeDoServidor, m_servidor.toString()));
    if (m_consultaPendente)
        enviaConsulta();
}

void NtpTest::enviaConsulta()
{
    // The flag is set only while there is no address; servidorResolvido reads it to send the
    // waiting query.
    m_consultaPendente = m_servidor.isNull();
    if (m_consultaPendente) {
        resolveServidor();
        return;
    }
    // The result of sendRequest is not checked, so a failed send produces no reply and no signal.
    m_client->sendRequest(m_servidor, m_porta);
}

void NtpTest::onReplyReceived(QHostAddress host, quint16 port, NtpReply reply)
{
    // Stored before the signal, so slots connected to it see the same values.
    m_referenceTime = reply.referenceTime();
    m_originTime = reply.originTime();
    emit signalDateTimeNtp(m_referenceTime, m_originTime);
    loga(1, QStringLiteral("NtpTest::onReplyReceived host"), host.toString());
    loga(1, QStringLiteral("NtpTest::onReplyReceived port"), QString::number(port));
    loga(1, QStringLiteral("NtpTest::onReplyReceived referenceTime"), m_referenceTime.toString());
    loga(1, QStringLiteral("NtpTest::onReplyReceived originTime"), m_originTime.toString());
}
