/*
 * Listens on a free loopback TCP port and starts server-side TLS on every connection with a key
 * pair read from the test data directory. After the handshake it never reads or answers anything.
 */
#include "ServidorTlsLocal.h"

#include <QFile>
#include <QSslSocket>

namespace {

QByteArray leDado(const char *nome)
{
    QFile arquivo(QStringLiteral(DIRETORIO_DOS_DADOS "/") + QLatin1String(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        qFatal("dado de teste ausente: %s", nome);
    return arquivo.readAll();
}

} // namespace

ServidorTlsLocal::ServidorTlsLocal()
    : m_certificado(leDado("certificado-de-teste.pem"))
    , m_chave(leDado("chave-de-teste.pem"), QSsl::Rsa)
{
    // Port 0 lets the system pick a free port, which url() then reports through serverPort().
    listen(QHostAddress::LocalHost, 0);
}

QByteArray ServidorTlsLocal::url() const
{
    return QByteArray("https://127.0.0.1:") + QByteArray::number(serverPort())
           + "/CfeServicoNacional/CfeServicoNacional.asmx?WSDL";
}

void ServidorTlsLocal::incomingConnection(qintptr descritor)
{
    auto *socket = new QSslSocket(this);
    socket->setSocketDescriptor(descritor);
    socket->setLocalCertificate(m_certificado);
    socket->setPrivateKey(m_chave);
    // Each socket is owned by the server and frees itself when the client disconnects.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}
