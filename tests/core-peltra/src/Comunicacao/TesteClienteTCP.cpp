/*
 * Tests ClienteTCP against a local TCP receiver and the shared test log. Each envia is expected to
 * use its own connection, with a long report cut to 8192 bytes; with no listener, each report
 * produces one connection-failure warning. Receptor keeps the bytes of each accepted connection
 * apart and counts closes. init clears the log before each test, so lines from one test never
 * satisfy another.
 */
#include "TesteClienteTCP.h"

#include "ClienteTCP.h"
#include "LogDeTeste.h"
#include "PortaLivre.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Receptor de relatórios: guarda o que cada conexão trouxe até fechar.
class Receptor : public QObject
{
public:
    Receptor()
    {
        // Port 0 lets the system pick a free port, read back through porta().
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            // Loops because one newConnection signal can cover several pending connections.
            while (QTcpSocket *socket = m_servidor.nextPendingConnection()) {
                // The index is taken before appending, so the second connection gets slot 1 and
                // its bytes never mix with the first.
                const int indice = relatorios.size();
                relatorios << QByteArray();
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket, indice] { relatorios[indice] += socket->readAll(); });
                // The tests wait on this count rather than on bytes, since a report is complete
                // only once the client closes; deleteLater avoids deleting the socket inside its
                // own signal.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    ++fechadas;
                    socket->deleteLater();
                });
            }
        });
    }
    quint16 porta() const { return m_servidor.serverPort(); }

    QList<QByteArray> relatorios;
    int fechadas = 0;

private:
    QTcpServer m_servidor;
};

} // namespace

void TesteClienteTCP::init()
{
    m_log.limpa();
}

void TesteClienteTCP::cadaRelatorioNumaConexaoLimitadoA8192()
{
    Receptor receptor;
    auto *cliente = new ClienteTCP;
    cliente->configuraDestino("127.0.0.1", receptor.porta(), 1000);

    // 10000 bytes go out, but only 8192 are expected to arrive, with the level-0 log saying
    // 8192/10000.
    cliente->envia(std::string(10000, 'x'), nullptr);
    cliente->envia("segundo", nullptr);
    // Spins the event loop until both connections have closed, so the reports compared next are
    // whole.
    QTRY_COMPARE(receptor.fechadas, 2);
    QCOMPARE(receptor.relatorios, (QList<QByteArray>{QByteArray(8192, 'x'), "segundo"}));
    QVERIFY(m_log.contem(0, "Gravados 8192/10000 bytes"));
    QVERIFY(m_log.contem(0, "Gravados 7/7 bytes"));
}

void TesteClienteTCP::semReceptorUmaLinhaPorRelatorio()
{
    const quint16 porta = portaLivre();
    auto *cliente = new ClienteTCP;
    cliente->configuraDestino("127.0.0.1", porta, 1000);
    cliente->envia("um", nullptr);
    cliente->envia("dois", nullptr);

    // Keeps only messages at level 2 or above, so lines such as Gravados at level 0 do not count.
    const auto avisos = [this] {
        QStringList textos;
        for (const LogDeTeste::Entrada &entrada : m_log.entradas())
            if (entrada.nivel >= 2)
                textos << entrada.mensagem;
        return textos;
    };
    const QString falha = QStringLiteral("Falha conectando a 127.0.0.1:%1").arg(porta);
    // Expects exactly two identical warnings, one per report, with no retries or extra lines.
    QTRY_COMPARE(avisos(), (QStringList{falha, falha}));
}
