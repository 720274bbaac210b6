#ifndef SERVIDORNTPDETESTE_H
#define SERVIDORNTPDETESTE_H

#include <QDateTime>
#include <QUdpSocket>

// Servidor NTP de teste em 127.0.0.1: devolve a transmissão do pedido como origem e uma referência
// fixa. Mudo, só conta os pedidos.
class ServidorNtpDeTeste : public QObject
{
public:
    explicit ServidorNtpDeTeste(int tamanhoDaResposta = 48, bool responde = true);

    quint16 porta() const { return m_socket.localPort(); }
    // "127.0.0.1:porta", como a variável ZUNDA_NTP espera.
    QByteArray endereco() const;

    // Um datagrama qualquer, do socket do servidor para quem fez o último pedido.
    void enviaAoCliente(const QByteArray &datagrama);

    QDateTime referencia = QDateTime(QDate(2027, 3, 4), QTime(5, 6, 7), Qt::UTC);
    int pedidos = 0;
    QByteArray ultimoPedido;
    QHostAddress cliente;
    quint16 portaDoCliente = 0;

private:
    void atende(int tamanhoDaResposta, bool responde);

    QUdpSocket m_socket;
};

#endif
