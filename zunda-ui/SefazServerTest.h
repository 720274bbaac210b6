#ifndef SEFAZSERVERTEST_H
#define SEFAZSERVERTEST_H

#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Sonda do serviço web da Sefaz: "OK" quando o servidor responde, mesmo com erro de TLS (e o log
// diz que o erro de TLS ainda conta como alcançável).
class SefazServerTest : public QObject
{
    Q_OBJECT
public:
    explicit SefazServerTest(QObject *parent = nullptr);

    void enviaRequisicao();

signals:
    void signalSefazServer(QString result);
    void init();

private slots:
    void on_requestFinished(QNetworkReply *reply);
    void reconnection();

private:
    QString m_url;
    QNetworkAccessManager *m_networkManager = nullptr;
    QPointer<QNetworkReply> m_ultimaResposta;
};

#endif
