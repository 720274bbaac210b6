/*
 * Minimal HTTPS endpoint on localhost. carregaCertificado loads a PEM certificate and RSA key,
 * which every later connection presents. incomingConnection wraps each descriptor in a QSslSocket
 * and starts server-side encryption. Once the request headers have arrived, it answers with a
 * fixed WSDL stub and disconnects. The certificate must be loaded before connections arrive.
 */
#include "ServidorHttpsLocal.h"

#include <QFile>
#include <QSslSocket>

namespace {

QByteArray leArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    // An unreadable file yields an empty array. That produces a null certificate or key, which the
    // isNull check reports.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

const QByteArray corpoDaResposta =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" name=\"CfeServicoNacional\"/>\n";

} // namespace

ServidorHttpsLocal::ServidorHttpsLocal(QObject *parent)
    : QTcpServer(parent)
{
}

bool ServidorHttpsLocal::carregaCertificado(const QString &certificado, const QString &chave, QString *erro)
{
    m_certificado = QSslCertificate(leArquivo(certificado), QSsl::Pem);
    m_chave = QSslKey(leArquivo(chave), QSsl::Rsa, QSsl::Pem);
    if (!m_certificado.isNull() && !m_chave.isNull())
        return true;
    *erro = QStringLiteral("certificado ou chave ilegível: %1, %2").arg(certificado, chave);
    return false;
}

bool ServidorHttpsLocal::escuta(quint16 porta, QString *erro)
{
    if (listen(QHostAddress::LocalHost, porta))
        return true;
    *erro = QStringLiteral("HTTPS em 127.0.0.1:%1: %2").arg(porta).arg(errorString());
    return false;
}

void ServidorHttpsLocal::incomingConnection(qintptr descritor)
{
    auto *socket = new QSslSocket(this);
    // If adopting the descriptor fails, the socket is discarded and the connection gets no reply.
    if (!socket->setSocketDescriptor(descritor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificado);
    socket->setPrivateKey(m_chave);
    // The socket deletes itself after disconnecting. Its lambdas use it as context, so they go
    // with it.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Every handshake error is ignored, so the handshake goes on instead of aborting.
    connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), socket,
            [socket](const QList<QSslError> &) { socket->ignoreSslErrors(); });
    // Um pedido por conexão: ao fim do cabeçalho, responde e fecha.
    connect(socket, &QSslSocket::readyRead, socket, [socket] {
        // peek leaves the bytes buffered, so a header split across several readyRead signals
        // accumulates until the blank line appears. A request body is not waited for.
        if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
            return;
        socket->readAll();
        // Content-Length is the byte size of corpoDaResposta, and "Connection: close" matches the
        // disconnect that follows.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(corpoDaResposta.size()) + "\r\n\r\n" + corpoDaResposta);
        socket->disconnectFromHost();
    });
    // Encryption starts only after all handlers are connected.
    socket->startServerEncryption();
}
