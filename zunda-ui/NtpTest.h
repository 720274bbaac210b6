#ifndef NTPTEST_H
#define NTPTEST_H

#include "NtpReply.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>

class NtpClient;

// Sonda do servidor de hora: cada resposta avisa a hora de referência e a de origem.
class NtpTest : public QObject
{
    Q_OBJECT
public:
    explicit NtpTest(QObject *parent = nullptr);

    void enviaConsulta();

signals:
    void signalDateTimeNtp(QDateTime refTime, QDateTime origTime);

private slots:
    void onReplyReceived(QHostAddress host, quint16 port, NtpReply reply);

private:
    QDateTime m_referenceTime;
    QDateTime m_originTime;
    NtpClient *m_client;
    QHostAddress m_servidor;
    quint16 m_porta;
};

#endif
