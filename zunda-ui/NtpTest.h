#ifndef NTPTEST_H
#define NTPTEST_H

#include "NtpReply.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>

class NtpClient;
class QHostInfo;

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
    void servidorResolvido(const QHostInfo &info);

private:
    void resolveServidor();

    QDateTime m_referenceTime;
    QDateTime m_originTime;
    NtpClient *m_client;
    QString m_nomeDoServidor;
    QHostAddress m_servidor;
    quint16 m_porta;
    bool m_resolvendo = false;
    bool m_consultaPendente = false;
};

#endif
