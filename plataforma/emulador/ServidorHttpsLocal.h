#ifndef SERVIDORHTTPSLOCAL_H
#define SERVIDORHTTPSLOCAL_H

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// Ponto HTTPS em 127.0.0.1 com certificado próprio: responde qualquer GET com uma descrição curta.
class ServidorHttpsLocal : public QTcpServer
{
    Q_OBJECT
public:
    explicit ServidorHttpsLocal(QObject *parent = nullptr);

    bool carregaCertificado(const QString &certificado, const QString &chave, QString *erro);
    bool escuta(quint16 porta, QString *erro);

protected:
    void incomingConnection(qintptr descritor) override;

private:
    QSslCertificate m_certificado;
    QSslKey m_chave;
};

#endif
