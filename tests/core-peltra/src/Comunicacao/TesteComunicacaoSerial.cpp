#include "TesteComunicacaoSerial.h"

#include "ComunicacaoSerial.h"
#include "LogDeTeste.h"
#include "PseudoTerminal.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Portas que o teste diz existirem.
class EnumeradorDeTeste : public IEnumeradorDePortas
{
public:
    explicit EnumeradorDeTeste(QList<PortaSerialEncontrada> portas) : m_portas(std::move(portas)) {}
    QList<PortaSerialEncontrada> portas() const override { return m_portas; }

private:
    QList<PortaSerialEncontrada> m_portas;
};

PortaSerialEncontrada equipamentoEm(const QString &localizacao)
{
    PortaSerialEncontrada porta;
    porta.localizacao = localizacao;
    porta.descricao = QStringLiteral("Gadget Serial");
    porta.temIdFabricante = porta.temIdProduto = true;
    porta.idFabricante = 0x0525;
    porta.idProduto = 0xA4A6;
    return porta;
}

QStringList aberturas(const LogDeTeste &log)
{
    QStringList linhas;
    for (const LogDeTeste::Entrada &entrada : log.entradas())
        if (entrada.mensagem.startsWith("Porta serial: "))
            linhas << entrada.mensagem;
    return linhas;
}

QByteArray juntaRecebidos(const QSignalSpy &recebidos)
{
    QByteArray tudo;
    for (const QList<QVariant> &sinal : recebidos)
        tudo += sinal.at(0).toByteArray();
    return tudo;
}

// A partida como no serviço: o primeiro reinício cria a porta, o segundo a abre.
bool abreComoNaPartida(ComunicacaoSerial &serial, const LogDeTeste &log)
{
    QSignalSpy novas(&serial, &IDeviceCom::novaConexao);
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    if (!QTest::qWaitFor([&] { return log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "); }, 30000))
        return false;
    serial.reiniciaConexao();
    return QTest::qWaitFor([&] { return novas.count() == 1; }, 30000);
}

} // namespace

void TesteComunicacaoSerial::init()
{
    m_log.limpa();
}

void TesteComunicacaoSerial::alternaEntreDuasPortasDoEquipamento()
{
    PseudoTerminal a, b;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(
        QList<PortaSerialEncontrada>{equipamentoEm(a.caminhoEscravo()), equipamentoEm(b.caminhoEscravo())}));
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "));

    for (int abertura = 1; abertura <= 3; ++abertura) {
        serial.reiniciaConexao();
        QTRY_COMPARE(aberturas(m_log).size(), abertura);
    }
    QCOMPARE(aberturas(m_log), (QStringList{"Porta serial: " + a.caminhoEscravo() + " aberta",
                                   "Porta serial: " + b.caminhoEscravo() + " aberta",
                                   "Porta serial: " + a.caminhoEscravo() + " aberta"}));
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: " + a.caminhoEscravo()));
}

void TesteComunicacaoSerial::portaDiferenteNuncaEhEscolhida_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<int>("fabricante");
    QTest::addColumn<int>("produto");
    QTest::addColumn<bool>("ocupada");

    QTest::newRow("descrição com espaço") << "Gadget Serial " << 0x0525 << 0xA4A6 << false;
    QTest::newRow("descrição em minúsculas") << "gadget serial" << 0x0525 << 0xA4A6 << false;
    QTest::newRow("outro fabricante") << "Gadget Serial" << 0x0526 << 0xA4A6 << false;
    QTest::newRow("outro produto") << "Gadget Serial" << 0x0525 << 0xA4A7 << false;
    QTest::newRow("ocupada") << "Gadget Serial" << 0x0525 << 0xA4A6 << true;
}

void TesteComunicacaoSerial::portaDiferenteNuncaEhEscolhida()
{
    QFETCH(QString, descricao);
    QFETCH(int, fabricante);
    QFETCH(int, produto);
    QFETCH(bool, ocupada);

    PseudoTerminal terminal;
    PortaSerialEncontrada porta = equipamentoEm(terminal.caminhoEscravo());
    porta.descricao = descricao;
    porta.idFabricante = quint16(fabricante);
    porta.idProduto = quint16(produto);
    porta.ocupada = ocupada;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{porta}));
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "));
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(3, "Falha abrindo serial: "));
    QVERIFY(aberturas(m_log).isEmpty());
}

void TesteComunicacaoSerial::enviarSemPortaDescarta()
{
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    serial.envia("pedido", nullptr);
    QVERIFY(m_log.contem(2, "Tentando escrever sem conexao: descartando"));
}

void TesteComunicacaoSerial::portaFixaLevaETrazBytes()
{
    PseudoTerminal terminal;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    serial.definePortaFixa(terminal.caminhoEscravo());
    QSignalSpy recebidos(&serial, &IDeviceCom::recebe);
    QVERIFY(abreComoNaPartida(serial, m_log));

    const QByteArray grande(1200, 'g');
    serial.envia("pedido", nullptr);
    QCOMPARE(terminal.le(6, 5000), QByteArray("pedido"));
    QVERIFY(m_log.contem(0, "Gravados 6/6 bytes na " + terminal.caminhoEscravo()));
    serial.envia(grande.toStdString(), nullptr);
    QCOMPARE(terminal.le(grande.size(), 5000), grande);
    serial.envia(std::string(), nullptr);
    QVERIFY(m_log.contem(0, "Gravados 0/0 bytes na " + terminal.caminhoEscravo()));

    QVERIFY(terminal.escreve("resposta"));
    QTRY_COMPARE(juntaRecebidos(recebidos), QByteArray("resposta"));
}

// Ninguém lê o outro lado: os bytes param no buffer da porta. O log diz que a escrita falhou,
// nunca que os bytes foram gravados.
void TesteComunicacaoSerial::escritaQueNaoSaiEhFalha()
{
    PseudoTerminal terminal;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    serial.definePortaFixa(terminal.caminhoEscravo());
    QVERIFY(abreComoNaPartida(serial, m_log));

    serial.envia(std::string(4 << 20, 'x'), nullptr);
    QVERIFY(m_log.contem(3, "Erro enviando dados"));
    QVERIFY(!m_log.algumaContem("Gravados"));
}

void TesteComunicacaoSerial::quedaEVoltaDaPortaFixa()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("equipamento");
    auto terminal = std::make_unique<PseudoTerminal>();
    QVERIFY(QFile::link(terminal->caminhoEscravo(), link));

    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    serial.definePortaFixa(link);
    QSignalSpy novas(&serial, &IDeviceCom::novaConexao);
    QSignalSpy quedas(&serial, &IDeviceCom::quedaConexao);
    QVERIFY(abreComoNaPartida(serial, m_log));
    QTRY_VERIFY(m_log.contem(1, "timeoutVerificaSerial(): Canal ficou OK"));

    terminal.reset();
    QTRY_COMPARE_WITH_TIMEOUT(quedas.count(), 1, 30000);
    QVERIFY(m_log.contem(2, "timeoutVerificaSerial(): Canal ficou NOK"));

    // O equipamento volta em outro pseudo-terminal, no mesmo link.
    terminal = std::make_unique<PseudoTerminal>();
    QFile::remove(link);
    QVERIFY(QFile::link(terminal->caminhoEscravo(), link));
    serial.reiniciaConexao();
    QTRY_COMPARE_WITH_TIMEOUT(novas.count(), 2, 30000);
    serial.envia("depois da volta", nullptr);
    QCOMPARE(terminal->le(15, 30000), QByteArray("depois da volta"));
    QCOMPARE(quedas.count(), 1);
}
