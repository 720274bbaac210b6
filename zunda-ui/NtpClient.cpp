/*
 * Sends one SNTP query at a time over a UDP socket that is bound at construction to any address
 * and a port chosen by the system. sendRequest builds the packet and records the server, the port
 * and the transmit stamp. readPendingDatagrams drains the socket and accepts a datagram only when
 * respondeAoPedido matches it to that record. Each accepted reply clears the stamp, so at most one
 * reply per query reaches replyReceived, wrapped in an NtpReply.
 */
#include "NtpClient.h"

#include "Loga.h"

#include <QDateTime>
#include <QUdpSocket>
#include <QtEndian>

namespace {

constexpr int tamanhoDoPacote = 48;
constexpr int deslocamentoOrigem = 24;
constexpr int deslocamentoTransmissao = 40;
constexpr char clienteVersao4 = 0x23;

} // namespace

NtpClient::NtpClient(QObject *parent)
    : QObject(parent)
    , m_socket(new QUdpSocket(this))
{
    // The registration lets NtpReply travel through queued signal connections.
    qRegisterMetaType<NtpReply>();
    m_socket->bind(QHostAddress(QHostAddress::Any), 0);
    connect(m_socket, &QUdpSocket::readyRead, this, &NtpClient::readPendingDatagrams);
}

bool NtpClient::sendRequest(const QHostAddress &address, quint16 port)
{
    // Without a bound socket nothing is sent and the caller gets false.
    if (m_socket->state() != QAbstractSocket::BoundState)
        return false;
    // Only the first byte is set; the other 47 bytes start as zero.
    char pacote[tamanhoDoPacote] = {clienteVersao4};
    quint32 segundos = 0;
    quint32 fracao = 0;
    NtpReply::paraCarimboNtp(QDateTime::currentMSecsSinceEpoch(), &segundos, &fracao);
    // The send time goes in the transmit field at byte 40; servers copy it to the origin field at
    // byte 24, which respondeAoPedido checks.
    qToBigEndian(segundos, pacote + deslocamentoTransmissao);
    qToBigEndian(fracao, pacote + deslocamentoTransmissao + 4);
    m_servidor = address;
    m_porta = port;
    // These 8 bytes are the stamp the reply must echo.
    m_carimboEnviado = QByteArray(pacote + deslocamentoTransmissao, 8);
    // True only when all 48 bytes were written.
    return m_socket->writeDatagram(pacote, tamanhoDoPacote, address, port) == tamanhoDoPacote;
}

// A resposta vale só se vier do servidor consultado e ecoar, como origem, o carimbo do pedido:
// o socket recebe de qualquer remetente, e um datagrama forjado mostraria uma hora falsa.
bool NtpClient::respondeAoPedido(const QByteArray &datagrama, const QHostAddress &remetente, quint16 porta) const
{
    // TolerantConversion lets an IPv4-mapped sender address on the dual-stack socket equal the
    // IPv4 server.
    return !m_carimboEnviado.isEmpty() && remetente.isEqual(m_servidor, QHostAddress::TolerantConversion)
           && porta == m_porta && datagrama.mid(deslocamentoOrigem, 8) == m_carimboEnviado;
}

void NtpClient::readPendingDatagrams()
{
    while (m_socket->hasPendingDatagrams()) {
        // The buffer holds NtpReply::tamanhoMaximo bytes; datagrams shorter than the 48-byte
        // packet are skipped.
        QByteArray datagrama(NtpReply::tamanhoMaximo, 0);
        QHostAddress remetente;
        quint16 porta = 0;
        const qint64 lidos = m_socket->readDatagram(datagrama.data(), datagrama.size(), &remetente, &porta);
        if (lidos < tamanhoDoPacote)
            continue;
        if (!respondeAoPedido(datagrama, remetente, porta)) {
            loga(2, QStringLiteral("NtpClient"),
                 QStringLiteral("Datagrama de %1:%2 descartado: não é a resposta à consulta enviada")
                     .arg(remetente.toString())
                     .arg(porta));
            continue;
        }
        // Clearing the stamp makes a repeated copy of the same reply fail the check.
        m_carimboEnviado.clear();
        emit replyReceived(remetente, porta, NtpReply(datagrama, QDateTime::currentDateTime()));
    }
}
