/*
 * Exercises the NTP and SEFAZ probes against servers the test itself runs on the loopback
 * interface, so no outside network is involved. The NTP cases cover the timestamp conversion in
 * both directions and a full query through NtpTest, steered by the ZUNDA_NTP variable. They also
 * cover the NtpClient filters that drop short datagrams, replies from another port and replies
 * that don't echo the request. The SEFAZ cases point ZUNDA_SEFAZ_URL at a TCP server and read the
 * text that signalSefazServer carries. Several cases search the shared log for what the probes
 * write, so it is emptied before each case.
 */
#include "TesteSondas.h"

#include "EnderecosDasSondas.h"
#include "LogDeTeste.h"
#include "NtpClient.h"
#include "NtpTest.h"
#include "PortaLivre.h"
#include "SefazServerTest.h"
#include "ServidorNtpDeTeste.h"

#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

// The log is held by reference and outlives each case; without this reset, contem and the count of
// discarded messages would also see entries written by earlier cases.
void TesteSondas::init()
{
    m_log.limpa();
}

void TesteSondas::carimboNtp_data()
{
    QTest::addColumn<QDateTime>("instante");
    QTest::addColumn<quint32>("segundos");
    QTest::addColumn<quint32>("fracao");

    // NTP seconds count from 1900, so 2017-01-01 00:00 UTC is 3692217600, and the Unix epoch is
    // 2208988800, the well-known offset between the two epochs.
    QTest::newRow("2017") << QDateTime(QDate(2017, 1, 1), QTime(0, 0), Qt::UTC) << 3692217600u << 0u;
    // The fraction is in units of 1/2^32 s: 500 ms gives 0.5 × 4294967296 = 2147483648.
    QTest::newRow("meio segundo") << QDateTime(QDate(2017, 1, 1), QTime(0, 0, 0, 500), Qt::UTC) << 3692217600u
                                  << 2147483648u;
    QTest::newRow("1970") << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC) << 2208988800u << 0u;
}

void TesteSondas::carimboNtp()
{
    QFETCH(QDateTime, instante);
    QFETCH(quint32, segundos);
    QFETCH(quint32, fracao);

    quint32 s = 0, f = 0;
    NtpReply::paraCarimboNtp(instante.toMSecsSinceEpoch(), &s, &f);
    QCOMPARE(s, segundos);
    QCOMPARE(f, fracao);
    // Converting back must give the same milliseconds, so for these instants the round trip loses
    // nothing.
    QCOMPARE(NtpReply::deCarimboNtp(s, f), instante.toMSecsSinceEpoch());
}

void TesteSondas::respostaNtpDeServidorLocal()
{
    ServidorNtpDeTeste servidor;
    // The probe finds its server through ZUNDA_NTP, so the variable is set to the local server's
    // address before the query goes out.
    qputenv("ZUNDA_NTP", servidor.endereco());
    NtpTest sonda;
    QSignalSpy respostas(&sonda, &NtpTest::signalDateTimeNtp);

    // The lower bound is set one millisecond early, leaving a margin below the moment the query is
    // sent.
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
    sonda.enviaConsulta();
    QVERIFY(respostas.wait(30000));
    // The first signal argument is the server's time, which must equal the local server's
    // referencia; the second is the local time at which the query left, so it must fall between
    // antes and now.
    QCOMPARE(respostas.at(0).at(0).toDateTime(), servidor.referencia);
    const QDateTime origem = respostas.at(0).at(1).toDateTime();
    QVERIFY(origem >= antes && origem <= QDateTime::currentDateTime());
    QVERIFY(m_log.contem(1, QString::number(servidor.porta())));
}

void TesteSondas::datagramaCurtoEhDescartado()
{
    // The test's name has the 47 make the server's reply too short; 47 is one byte under the
    // 48-byte NTP header.
    ServidorNtpDeTeste servidor(47);
    NtpClient cliente;
    QSignalSpy respostas(&cliente, &NtpClient::replyReceived);
    QVERIFY(cliente.sendRequest(QHostAddress::LocalHost, servidor.porta()));
    // Waiting until the request arrives first means the silent 300 ms below measures how the reply
    // is handled, not a request that never left.
    QTRY_COMPARE(servidor.pedidos, 1);
    QVERIFY(!respostas.wait(300));
}

// Só a resposta do servidor consultado que ecoa o carimbo do pedido conta; o resto é descartado.
void TesteSondas::respostaSoDoServidorConsultado()
{
    ServidorNtpDeTeste servidor(48, false);
    NtpClient cliente;
    QSignalSpy respostas(&cliente, &NtpClient::replyReceived);
    QVERIFY(cliente.sendRequest(QHostAddress::LocalHost, servidor.porta()));
    QTRY_COMPARE(servidor.pedidos, 1);

    // The reply's bytes 24–31, the NTP originate timestamp, copy bytes 40–47 of the request, its
    // transmit timestamp; that echo is what ties the reply to the query.
    QByteArray resposta(48, 0);
    resposta[0] = 0x24;
    resposta.replace(24, 8, servidor.ultimoPedido.mid(40, 8));
    QByteArray semEco = resposta;
    // Flipping the lowest bit of the last echoed byte breaks the echo while the datagram still
    // comes from the queried server.
    semEco[31] = char(semEco[31] ^ 1);

    QUdpSocket intruso;
    // The intact reply sent from another socket must be dropped for its sender, and the broken
    // echo from the server for its content; each drop writes a line containing descartado, hence
    // the count of two.
    intruso.writeDatagram(resposta, QHostAddress::LocalHost, servidor.portaDoCliente);
    servidor.enviaAoCliente(semEco);
    const auto descartados = [this] {
        int quantos = 0;
        for (const auto &entrada : m_log.entradas())
            quantos += entrada.mensagem.contains(QLatin1String("descartado")) ? 1 : 0;
        return quantos;
    };
    QTRY_COMPARE(descartados(), 2);
    QCOMPARE(respostas.count(), 0);

    // Only this datagram, from the queried server with the echo intact, may raise replyReceived,
    // whose second argument is the sender's port.
    servidor.enviaAoCliente(resposta);
    QVERIFY(respostas.wait(30000));
    QCOMPARE(respostas.at(0).at(1).value<quint16>(), servidor.porta());
}

void TesteSondas::nomeDoServidorEPortaInvalida()
{
    const QByteArray anterior = qgetenv("ZUNDA_NTP");
    // The guard puts the earlier ZUNDA_NTP back when the case ends, also when a failed check
    // returns early.
    const auto restaura = qScopeGuard([&anterior] { qputenv("ZUNDA_NTP", anterior); });
    ServidorNtpDeTeste servidor;
    // A host name in place of an address: localhost has to be resolved before the query reaches
    // the server.
    qputenv("ZUNDA_NTP", QByteArray("localhost:") + QByteArray::number(servidor.porta()));
    {
        NtpTest sonda;
        QSignalSpy respostas(&sonda, &NtpTest::signalDateTimeNtp);
        sonda.enviaConsulta();
        QVERIFY(respostas.wait(30000));
        QCOMPARE(respostas.at(0).at(0).toDateTime(), servidor.referencia);
    }
    // A port with characters that aren't digits is refused: the configuration falls back to 123,
    // the standard NTP port, and logs the refused text.
    qputenv("ZUNDA_NTP", "127.0.0.1:12x");
    const EnderecosDasSondas enderecos = EnderecosDasSondas::configurados();
    QCOMPARE(enderecos.portaNtp, quint16(123));
    QVERIFY(m_log.contem(3, QStringLiteral("ZUNDA_NTP com porta inválida \"12x\"; usada a porta 123")));
}

void TesteSondas::sefaz_data()
{
    QTest::addColumn<bool>("servidorAtende");
    QTest::addColumn<QString>("resultado");
    // A server that answers but fails the TLS handshake still counts as OK; only a connection that
    // can't be made reports Falha de Conexão!.
    QTest::newRow("TLS recusado conta como alcançável") << true << "OK";
    QTest::newRow("porta fechada") << false << "Falha de Conexão!";
}

void TesteSondas::sefaz()
{
    QFETCH(bool, servidorAtende);
    QFETCH(QString, resultado);

    // Um servidor que não fala TLS: o aperto de mão falha, mas alguém atendeu.
    QTcpServer servidor;
    connect(&servidor, &QTcpServer::newConnection, &servidor, [&servidor] {
        QTcpSocket *socket = servidor.nextPendingConnection();
        socket->write("isto nao e TLS\r\n\r\n");
        socket->disconnectFromHost();
    });
    // The comma operator runs listen on port 0, which lets the system pick a free port, before
    // serverPort is read; in the other row nothing listens on the port from portaLivre, so the
    // connection fails.
    const quint16 porta = servidorAtende ? (servidor.listen(QHostAddress::LocalHost, 0), servidor.serverPort()) : portaLivre();
    qputenv("ZUNDA_SEFAZ_URL", QStringLiteral("https://127.0.0.1:%1/CfeServicoNacional/CfeServicoNacional.asmx?WSDL")
                                   .arg(porta).toUtf8());

    SefazServerTest sonda;
    QSignalSpy respostas(&sonda, &SefazServerTest::signalSefazServer);
    // Two rounds check that the same probe object gives the same answer to a second request.
    for (int ciclo = 0; ciclo < 2; ++ciclo) {
        sonda.enviaRequisicao();
        QVERIFY(respostas.wait(30000));
        QCOMPARE(respostas.takeFirst().at(0).toString(), resultado);
    }
}

// Com o serviço alcançável, cada resposta tratada é liberada: nenhuma se acumula na sonda.
void TesteSondas::sefazNaoAcumulaRespostas()
{
    QTcpServer servidor;
    connect(&servidor, &QTcpServer::newConnection, &servidor, [&servidor] {
        QTcpSocket *socket = servidor.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            // The server reads the request, writes a complete 200 response and closes, so the
            // reply ends without a network error.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->disconnectFromHost();
        });
    });
    QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
    // Em HTTP simples a resposta chega sem erro; a janela exige HTTPS, então o endereço volta no fim.
    const QByteArray anterior = qgetenv("ZUNDA_SEFAZ_URL");
    const auto restaura = qScopeGuard([&anterior] { qputenv("ZUNDA_SEFAZ_URL", anterior); });
    qputenv("ZUNDA_SEFAZ_URL", QStringLiteral("http://127.0.0.1:%1/").arg(servidor.serverPort()).toUtf8());

    SefazServerTest sonda;
    QSignalSpy respostas(&sonda, &SefazServerTest::signalSefazServer);
    for (int ciclo = 0; ciclo < 3; ++ciclo) {
        sonda.enviaRequisicao();
        QVERIFY(respostas.wait(30000));
        QCOMPARE(respostas.takeFirst().at(0).toString(), QStringLiteral("OK"));
        // Any QNetworkReply still parented to the probe would be found here; QTRY waits because
        // the reply may only be freed in the event loop after the signal.
        QTRY_COMPARE(sonda.findChildren<QNetworkReply *>().size(), 0);
    }
}
