#ifndef NTPCLIENT_H
#define NTPCLIENT_H

#include "NtpReply.h"

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// Cliente SNTP mínimo: manda uma consulta e avisa a resposta do servidor consultado a ela.
class NtpClient : public QObject
{
    Q_OBJECT
public:
    explicit NtpClient(QObject *parent = nullptr);

    bool sendRequest(const QHostAddress &address, quint16 port);

signals:
    void replyReceived(QHostAddress address, quint16 port, NtpReply reply);

private slots:
    void readPendingDatagrams();

private:
    bool respondeAoPedido(const QByteArray &datagrama, const QHostAddress &remetente, quint16 porta) const;

    QUdpSocket *m_socket;
    QHostAddress m_servidor;
    quint16 m_porta = 0;
    QByteArray m_carimboEnviado;
};

#endif
