/*
 * Drives a ServidorTCP through real loopback sockets and checks two things: what its recebe signal
 * and its sends deliver, and the lines it writes to the shared test log. The server starts when
 * signal_inicializa is emitted and reacts asynchronously, so log checks use QTRY macros that poll
 * until they pass. A reply is addressed by the QIODevice pointer that arrived with the request,
 * and a null pointer sends to every open connection.
 */
#include "TesteServidorTCP.h"

#include "LogDeTeste.h"
#include "PortaLivre.h"
#include "ServidorTCP.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Keeps reading until quantos bytes have arrived or one 5 s wait passes with nothing new. On
// timeout it returns fewer bytes, and the comparison that follows then reports the shortfall.
QByteArray leTudo(QTcpSocket &socket, int quantos)
{
    QByteArray lidos;
    while (lidos.size() < quantos && socket.waitForReadyRead(5000))
        lidos += socket.readAll();
    return lidos;
}

} // namespace

void TesteServidorTCP::init()
{
    m_log.limpa();
}

void TesteServidorTCP::recebeERespondeAConexaoCerta()
{
    // Vive até o fim do processo, como no serviço.
    auto *servidor = new ServidorTCP;
    const quint16 porta = portaLivre();
    // Each recebe emission carries the bytes received and the connection they came from.
    QSignalSpy recebidos(servidor, &IDeviceCom::recebe);
    emit servidor->signal_inicializa(porta);
    QTRY_VERIFY(m_log.contem(0, QStringLiteral("listen() porta %1").arg(porta)));

    QTcpSocket a, b;
    a.connectToHost(QHostAddress::LocalHost, porta);
    b.connectToHost(QHostAddress::LocalHost, porta);
    QVERIFY(a.waitForConnected(5000) && b.waitForConnected(5000));

    a.write("pedido de a");
    QTRY_COMPARE(recebidos.count(), 1);
    QCOMPARE(recebidos.at(0).at(0).toByteArray(), QByteArray("pedido de a"));
    auto *conexaoDeA = recebidos.at(0).at(1).value<QIODevice *>();

    servidor->envia("resposta", conexaoDeA);
    QCOMPARE(leTudo(a, 8), QByteArray("resposta"));
    // The 200 ms wait checks that the reply addressed to a's connection never reached b.
    QVERIFY(!b.waitForReadyRead(200));

    servidor->envia("todos", nullptr);
    QCOMPARE(leTudo(a, 5), QByteArray("todos"));
    QCOMPARE(leTudo(b, 5), QByteArray("todos"));
    QVERIFY(m_log.contem(0, "Enviando para 2 conexao(oes)"));

    // Resposta para quem já saiu é descartada.
    a.disconnectFromHost();
    // The log names a connection by its pointer value written in decimal, so the expected id is
    // built the same way.
    const QString idDeA = QString::number(reinterpret_cast<quintptr>(conexaoDeA));
    QTRY_VERIFY(m_log.contem(1, QStringLiteral("Cliente %1 desconectou.").arg(idDeA)));
    servidor->envia("tarde demais", conexaoDeA);
    QTRY_VERIFY(m_log.contem(3, QStringLiteral("Tentou enviar dados com conexao %1 invalida.").arg(idDeA)));

    // A second start on the port already in use by this server only logs that it was already
    // listening.
    emit servidor->signal_inicializa(porta);
    QTRY_VERIFY(m_log.contem(3, "inicia(): Já estava em listen()"));
    QVERIFY(m_log.contem(0, QStringLiteral("Nova conexão de 127.0.0.1: %1").arg(idDeA)));
}

void TesteServidorTCP::portaOcupadaSoRegistraOErro()
{
    QTcpServer ocupante;
    // Port 0 lets the system pick a free port, which ocupante then holds so the server's own
    // listen on it fails.
    QVERIFY(ocupante.listen(QHostAddress::LocalHost, 0));
    auto *servidor = new ServidorTCP;
    emit servidor->signal_inicializa(ocupante.serverPort());
    QTRY_VERIFY(m_log.contem(3, QStringLiteral("Erro em listen() porta %1").arg(ocupante.serverPort())));
    QVERIFY(servidor->nome().startsWith("ServidorTCP_"));
}
