#include "NtpTest.h"

#include "EnderecosDasSondas.h"
#include "Loga.h"
#include "NtpClient.h"

NtpTest::NtpTest(QObject *parent)
    : QObject(parent)
    , m_client(new NtpClient(this))
{
    const EnderecosDasSondas enderecos = EnderecosDasSondas::configurados();
    m_servidor = QHostAddress(enderecos.servidorNtp);
    m_porta = enderecos.portaNtp;
    connect(m_client, &NtpClient::replyReceived, this, &NtpTest::onReplyReceived);
}

void NtpTest::enviaConsulta()
{
    m_client->sendRequest(m_servidor, m_porta);
}

void NtpTest::onReplyReceived(QHostAddress host, quint16 port, NtpReply reply)
{
    m_referenceTime = reply.referenceTime();
    m_originTime = reply.originTime();
    emit signalDateTimeNtp(m_referenceTime, m_originTime);
    loga(1, QStringLiteral("NtpTest::onReplyReceived host"), host.toString());
    loga(1, QStringLiteral("NtpTest::onReplyReceived port"), QString::number(port));
    loga(1, QStringLiteral("NtpTest::onReplyReceived referenceTime"), m_referenceTime.toString());
    loga(1, QStringLiteral("NtpTest::onReplyReceived originTime"), m_originTime.toString());
}
