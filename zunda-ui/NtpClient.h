#ifndef NTPCLIENT_H
#define NTPCLIENT_H

#include "NtpReply.h"

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// Cliente SNTP mínimo: manda uma consulta e avisa cada resposta válida que chegar.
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
    QUdpSocket *m_socket;
};

#endif
