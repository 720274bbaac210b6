/*
 * Answers NTP requests on a free loopback UDP port. It records each request and the sender's
 * address, then replies or stays silent as the constructor chose.
 */
#include "ServidorNtpDeTeste.h"

#include "NtpReply.h"

#include <QtEndian>

ServidorNtpDeTeste::ServidorNtpDeTeste(int tamanhoDaResposta, bool responde)
{
    m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    connect(&m_socket, &QUdpSocket::readyRead, this,
            [this, tamanhoDaResposta, responde] { atende(tamanhoDaResposta, responde); });
}

QByteArray ServidorNtpDeTeste::endereco() const
{
    return QByteArray("127.0.0.1:") + QByteArray::number(porta());
}

void ServidorNtpDeTeste::atende(int tamanhoDaResposta, bool responde)
{
    while (m_socket.hasPendingDatagrams()) {
        QByteArray pedido(48, 0);
        // Only the first 48 bytes are read. A shorter request leaves the remaining bytes zero.
        m_socket.readDatagram(pedido.data(), pedido.size(), &cliente, &portaDoCliente);
        ultimoPedido = pedido;
        ++pedidos;
        if (!responde)
            continue;
        QByteArray resposta(48, 0);
        resposta[0] = 0x24;
        quint32 segundos = 0, fracao = 0;
        NtpReply::paraCarimboNtp(referencia.toMSecsSinceEpoch(), &segundos, &fracao);
        // Offsets 16 and 20 hold the reference timestamp's seconds and fraction, in network byte
        // order.
        qToBigEndian(segundos, resposta.data() + 16);
        qToBigEndian(fracao, resposta.data() + 20);
        // Request bytes 40 to 47 are copied to offsets 24 to 31, so the reply's origin matches the
        // client's transmit time.
        resposta.replace(24, 8, pedido.mid(40, 8));
        // left() cuts the reply to the configured size, so short replies can be sent. A size of 48
        // or more sends it whole.
        m_socket.writeDatagram(resposta.left(tamanhoDaResposta), cliente, portaDoCliente);
    }
}

void ServidorNtpDeTeste::enviaAoCliente(const QByteArray &datagrama)
{
    m_socket.writeDatagram(datagrama, cliente, portaDoCliente);
}
