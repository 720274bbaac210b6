/*
 * Answers NTP queries on localhost UDP with the current system time. Each 48-byte request becomes
 * a server-mode reply with stratum 1 and reference id "LOCL". The reply echoes the client's
 * transmit time as origin and uses one current instant for the reference, receive and transmit
 * timestamps.
 */
#include "ServidorNtpLocal.h"

#include <QDateTime>
#include <QtEndian>

namespace {

constexpr int tamanhoDoPacote = 48;
// Offset from the 1900 NTP epoch to the 1970 Unix epoch, 2208988800 seconds, in milliseconds.
constexpr qint64 msDe1900Ate1970 = 2208988800000LL;

void escreveCarimbo(char *destino, qint64 msDesde1970)
{
    const qint64 ms = msDesde1970 + msDe1900Ate1970;
    // Seconds go in the first 32-bit word. The second word holds the millisecond remainder scaled
    // to 2^32, e.g. 500 ms gives 2^31 = 0x80000000.
    qToBigEndian(quint32(ms / 1000), destino);
    qToBigEndian(quint32((quint64(ms % 1000) << 32) / 1000), destino + 4);
}

} // namespace

ServidorNtpLocal::ServidorNtpLocal(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &ServidorNtpLocal::responde);
}

bool ServidorNtpLocal::escuta(quint16 porta, QString *erro)
{
    if (m_socket.bind(QHostAddress(QHostAddress::LocalHost), porta))
        return true;
    *erro = QStringLiteral("NTP em 127.0.0.1:%1: %2").arg(porta).arg(m_socket.errorString());
    return false;
}

void ServidorNtpLocal::responde()
{
    while (m_socket.hasPendingDatagrams()) {
        QByteArray pedido(tamanhoDoPacote, 0);
        QHostAddress remetente;
        quint16 portaRemetente = 0;
        // Datagrams shorter than 48 bytes are skipped; longer ones are read only up to their first
        // 48 bytes.
        if (m_socket.readDatagram(pedido.data(), pedido.size(), &remetente, &portaRemetente) < tamanhoDoPacote)
            continue;
        const qint64 agora = QDateTime::currentMSecsSinceEpoch();
        QByteArray resposta(tamanhoDoPacote, 0);
        // Mask 0x38 keeps the client's version bits, 0x04 is mode 4 (server), and the leap
        // indicator is left at 0.
        resposta[0] = char((pedido.at(0) & 0x38) | 0x04); // mesma versão, modo servidor
        resposta[1] = 1;                                   // estrato 1: relógio de referência
        resposta.replace(12, 4, "LOCL");
        escreveCarimbo(resposta.data() + 16, agora);
        // Bytes 40–47 of the request are the client's transmit timestamp, copied into the origin
        // field so the client can match the reply.
        resposta.replace(24, 8, pedido.mid(40, 8));        // origem: a transmissão do cliente
        escreveCarimbo(resposta.data() + 32, agora);
        escreveCarimbo(resposta.data() + 40, agora);
        m_socket.writeDatagram(resposta, remetente, portaRemetente);
    }
}
