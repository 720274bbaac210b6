#ifndef SERVIDORTLSLOCAL_H
#define SERVIDORTLSLOCAL_H

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// Servidor HTTPS de teste em 127.0.0.1 com certificado autoassinado: o cliente recusa o
// certificado, como faria com um servidor que atende mas não é de confiança.
class ServidorTlsLocal : public QTcpServer
{
public:
    ServidorTlsLocal();

    // URL do serviço neste servidor, como a variável ZUNDA_SEFAZ_URL espera.
    QByteArray url() const;

protected:
    void incomingConnection(qintptr descritor) override;

private:
    QSslCertificate m_certificado;
    QSslKey m_chave;
};

#endif
