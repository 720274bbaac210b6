/*
 * Tests how ComunicacaoSerial finds, opens and uses a serial port, against pseudo-terminals, port
 * lists the test chooses, and a fake system root given through ZUNDA_RAIZ_DO_SISTEMA.
 * equipamentoEm builds an entry that matches the equipment, and most refusal tests change one
 * field of it. Opening follows the startup order in abreComoNaPartida: the first reiniciaConexao
 * creates the port and only logs that the channel was already open, and the second picks and opens
 * one. Results are read from the shared log, through aberturas, and from QSignalSpy on
 * novaConexao, recebe and quedaConexao.
 */
#include "TesteComunicacaoSerial.h"

#include "ComunicacaoSerial.h"
#include "LogDeTeste.h"
#include "PseudoTerminal.h"
#include "RelatoDaBusca.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Portas que o teste diz existirem.
class EnumeradorDeTeste : public IEnumeradorDePortas
{
public:
    // The list is fixed at construction and returned unchanged on every search.
    explicit EnumeradorDeTeste(QList<PortaSerialEncontrada> portas) : m_portas(std::move(portas)) {}
    QList<PortaSerialEncontrada> portas() const override { return m_portas; }

private:
    QList<PortaSerialEncontrada> m_portas;
};

// Portas que o teste muda enquanto o enlace procura; conta as buscas.
class EnumeradorQueConta : public IEnumeradorDePortas
{
public:
    // Owned by the test and held by reference, so the test can change portas while the link is
    // searching and can read how many searches it made.
    struct Estado
    {
        QList<PortaSerialEncontrada> portas;
        int buscas = 0;
    };
    explicit EnumeradorQueConta(Estado &estado) : m_estado(estado) {}
    // Can count inside a const method because only the referenced Estado changes, not the
    // enumerator.
    QList<PortaSerialEncontrada> portas() const override
    {
        ++m_estado.buscas;
        return m_estado.portas;
    }

private:
    Estado &m_estado;
};

// Exact description plus both USB ids present is what the tests treat as the equipment; each
// refusal case starts from here.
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

// One "Porta serial: " line per successful opening, so its size counts openings.
QStringList aberturas(const LogDeTeste &log)
{
    QStringList linhas;
    for (const LogDeTeste::Entrada &entrada : log.entradas())
        if (entrada.mensagem.startsWith("Porta serial: "))
            linhas << entrada.mensagem;
    return linhas;
}

// Concatenates the first argument of every recebe emission, because one reply may arrive split
// across several signals.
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
    // The spy exists before the first restart, so no novaConexao is missed.
    QSignalSpy novas(&serial, &IDeviceCom::novaConexao);
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    // Waits up to 30 s and returns false instead of failing, so the caller's QVERIFY reports the
    // failure.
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
    // Both terminals match, so the expected openings go a, b, a.
    PseudoTerminal a, b;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(
        QList<PortaSerialEncontrada>{equipamentoEm(a.caminhoEscravo()), equipamentoEm(b.caminhoEscravo())}));
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "));

    // Each restart waits for its own opening, so the count goes 1, 2, 3 before the list is
    // compared.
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

    // Each row departs from the equipment in at least one field; the trailing space and lowercase
    // rows show the description is compared exactly.
    QTest::newRow("descrição com espaço") << "Gadget Serial " << 0x0525 << 0xA4A6 << false;
    QTest::newRow("descrição em minúsculas") << "gadget serial" << 0x0525 << 0xA4A6 << false;
    QTest::newRow("outro produto com versão") << "Gadget Serial v2.4" << 0x0525 << 0xA4A7 << false;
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
    // The int columns go back to the quint16 id fields.
    porta.idFabricante = quint16(fabricante);
    porta.idProduto = quint16(produto);
    porta.ocupada = ocupada;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{porta}));
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "));
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.algumaContem("Porta " + porta.paraLog() + " não escolhida: "));
    // Level 3 and after the refusal line: the error names the ids in lowercase hex and the
    // expected description.
    QVERIFY(m_log.contem(3, "Falha abrindo serial: nenhuma porta é a do equipamento (USB 0525:a4a6, \"Gadget Serial\")"));
    QVERIFY(aberturas(m_log).isEmpty());
}

// O que o Qt dá como descrição: no Linux, o nome do produto USB (com a versão do gadget do kernel);
// no Windows, o nome do driver.
void TesteComunicacaoSerial::descobertaPorSistema_data()
{
    QTest::addColumn<bool>("linux");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<int>("fabricante");
    QTest::addColumn<int>("produto");
    QTest::addColumn<bool>("ocupada");
    QTest::addColumn<bool>("achada");

    // Each case yields a Linux row, checked under ComVersao, and a Windows row, checked under
    // Exata. For example, "Gadget Serial v2.4" passes on Linux and fails on Windows, while "Gadget
    // Serial2" fails on both.
    const struct
    {
        const char *nome;
        const char *descricao;
        int fabricante, produto;
        bool ocupada, noLinux, noWindows;
    } casos[] = {
        {"sem versão", "Gadget Serial", 0x0525, 0xA4A6, false, true, true},
        {"com versão", "Gadget Serial v2.4", 0x0525, 0xA4A6, false, true, false},
        {"versão sem v", "Gadget Serial 2.4", 0x0525, 0xA4A6, false, true, false},
        {"colado", "Gadget Serial2", 0x0525, 0xA4A6, false, false, false},
        {"minúsculas", "gadget serial", 0x0525, 0xA4A6, false, false, false},
        {"versão vazia", "Gadget Serial v", 0x0525, 0xA4A6, false, false, false},
        {"dois espaços", "Gadget Serial  v2.4", 0x0525, 0xA4A6, false, false, false},
        {"modo CDC-ACM", "Gadget Serial v2.4", 0x0525, 0xA4A7, false, false, false},
        {"outro fabricante", "Gadget Serial v2.4", 0x0526, 0xA4A6, false, false, false},
        {"ocupada", "Gadget Serial v2.4", 0x0525, 0xA4A6, true, false, false},
        {"ocupada, sem versão", "Gadget Serial", 0x0525, 0xA4A6, true, false, false},
    };
    for (const auto &caso : casos) {
        // Row names come out as "Linux, com versão" and "Windows, com versão".
        QTest::addRow("Linux, %s", caso.nome) << true << caso.descricao << caso.fabricante << caso.produto
                                             << caso.ocupada << caso.noLinux;
        QTest::addRow("Windows, %s", caso.nome) << false << caso.descricao << caso.fabricante << caso.produto
                                               << caso.ocupada << caso.noWindows;
    }
}

void TesteComunicacaoSerial::descobertaPorSistema()
{
    QFETCH(bool, linux);
    QFETCH(QString, descricao);
    QFETCH(int, fabricante);
    QFETCH(int, produto);
    QFETCH(bool, ocupada);
    QFETCH(bool, achada);

    PortaSerialEncontrada porta = equipamentoEm("/dev/ttyUSB0");
    porta.descricao = descricao;
    porta.idFabricante = quint16(fabricante);
    porta.idProduto = quint16(produto);
    porta.ocupada = ocupada;
    const auto regra = linux ? PortaSerialEncontrada::RegraDaDescricao::ComVersao
                             : PortaSerialEncontrada::RegraDaDescricao::Exata;
    QCOMPARE(porta.ehOEquipamento(regra), achada);
    // An empty refusal reason must go with acceptance, keeping the two methods in step.
    QCOMPARE(porta.motivoDaRecusa(regra).isEmpty(), achada);
}

// Nenhuma porta serve: o log diz cada uma e por quê uma vez, e de novo só quando elas mudam.
void TesteComunicacaoSerial::semPortaDizPorQueUmaVez()
{
    // No ids are set, so the expected line shows "----:----" and the reason is that it is not USB.
    PortaSerialEncontrada modem;
    modem.localizacao = "/dev/ttyS0";
    modem.descricao = "";
    PortaSerialEncontrada acm = equipamentoEm("/dev/ttyACM0");
    // Differs from the equipment only in the product id.
    acm.idProduto = 0xA4A7;
    EnumeradorQueConta::Estado estado;
    estado.portas = {modem, acm};
    ComunicacaoSerial serial(std::make_unique<EnumeradorQueConta>(estado));
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "));
    serial.reiniciaConexao();

    const QString ttyS0 = "Porta /dev/ttyS0 (\"\", ----:----) não escolhida: não é um dispositivo USB";
    const QString ttyACM0 = "Porta /dev/ttyACM0 (\"Gadget Serial\", 0525:a4a7) não escolhida: produto USB a4a7, o do "
                            "equipamento é a4a6";
    // Waits for one line, then expects the other is already there, since both come from the same
    // search.
    QTRY_VERIFY(m_log.contem(3, ttyACM0));
    QVERIFY(m_log.contem(3, ttyS0));
    // Muitas buscas depois (uma a cada meio segundo, mais a verificação a cada segundo)...
    const int buscas = estado.buscas;
    QTRY_VERIFY_WITH_TIMEOUT(estado.buscas >= buscas + 4, 30000);
    const auto vezes = [this](const QString &linha) {
        int n = 0;
        for (const LogDeTeste::Entrada &entrada : m_log.entradas())
            n += entrada.mensagem == linha;
        return n;
    };
    QCOMPARE(vezes(ttyACM0), 1);
    QCOMPARE(vezes(ttyS0), 1);

    // ... e de novo quando uma porta some.
    estado.portas = {acm};
    QTRY_COMPARE_WITH_TIMEOUT(vezes(ttyACM0), 2, 30000);
    QCOMPARE(vezes(ttyS0), 1);
}

// O dispositivo USB do equipamento sem driver não tem porta: o log diz onde ele está e aponta a regra do udev.
void TesteComunicacaoSerial::equipamentoUsbSemPorta()
{
    QTemporaryDir raiz;
    // Builds a fake sysfs device and its interface directory, with id files ending in a newline.
    const QString dispositivo = raiz.filePath("sys/bus/usb/devices/1-1");
    QVERIFY(QDir().mkpath(dispositivo) && QDir().mkpath(dispositivo + ":1.0"));
    for (const auto &[arquivo, valor] : {std::pair<const char *, QByteArray>{"/idVendor", "0525\n"}, {"/idProduct", "a4a6\n"}}) {
        QFile f(dispositivo + arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(valor);
    }
    // Unset right after construction, so the expected message depends on the root being read when
    // ComunicacaoSerial is built; later tests see the real system.
    qputenv("ZUNDA_RAIZ_DO_SISTEMA", raiz.path().toUtf8());
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    qunsetenv("ZUNDA_RAIZ_DO_SISTEMA");
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "));
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(3, "Nenhuma porta serial presente"));
    // The path is given relative to the fake root, not the temporary directory.
    QVERIFY(m_log.contem(3, "Equipamento USB 0525:a4a6 presente em /sys/bus/usb/devices/1-1 sem porta serial (sem driver): "
                            "a regra do udev 60-zunda-equipamento.rules liga a ele o driver usb-serial genérico; confira se "
                            "ela está instalada e rode \"udevadm control --reload-rules && udevadm trigger\""));
}

// Por que a porta escolhida não abriu: sumiu, ou está com outro processo (o pid, quando se vê).
void TesteComunicacaoSerial::motivoDaFalhaAoAbrir()
{
    PseudoTerminal terminal;
    QTemporaryDir raiz;
    // Fake /proc: pid 4242 has fd 5 linked to the terminal and a comm file naming the process.
    QVERIFY(QDir(raiz.path()).mkpath("proc/4242/fd"));
    QVERIFY(QFile::link(terminal.caminhoEscravo(), raiz.filePath("proc/4242/fd/5")));
    QFile nome(raiz.filePath("proc/4242/comm"));
    QVERIFY(nome.open(QIODevice::WriteOnly));
    nome.write("ModemManager\n");
    nome.close();

    qputenv("ZUNDA_RAIZ_DO_SISTEMA", raiz.path().toUtf8());
    const RelatoDaBusca relato("ComunicacaoSerial");
    qunsetenv("ZUNDA_RAIZ_DO_SISTEMA");
    // A missing path with DeviceNotFoundError reads as a port that disappeared.
    QCOMPARE(relato.motivoDaFalha(raiz.filePath("nao-existe"), QSerialPort::DeviceNotFoundError, "No such file"),
             QString("a porta sumiu (equipamento desconectado?)"));
    // A permission error on a path found among the fake fds names the holding pid and its comm.
    QCOMPARE(relato.motivoDaFalha(terminal.caminhoEscravo(), QSerialPort::PermissionError, "Permission error"),
             QString("ocupada pelo processo 4242 (ModemManager)"));

    // Built without the variable, and given a terminal that the fake /proc does not list, so it
    // falls back to the generic text carrying the error string.
    const RelatoDaBusca semProcessos("ComunicacaoSerial");
    PseudoTerminal outro;
    QCOMPARE(semProcessos.motivoDaFalha(outro.caminhoEscravo(), QSerialPort::PermissionError, "Permission error"),
             QString("ocupada por outro programa (Permission error)"));
}

// A porta fixa que não existe: a falha diz por quê, uma vez.
void TesteComunicacaoSerial::portaFixaAusenteDizQueSumiu()
{
    QTemporaryDir dir;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    // A path inside the temporary directory that is never created.
    serial.definePortaFixa(dir.filePath("equipamento"));
    serial.defineVelocidade(38400);
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(2, "timeoutAbrirCanal(): Canal serial já estava aberto: "));
    serial.reiniciaConexao();
    QTRY_VERIFY(m_log.contem(3, "Falha abrindo serial: " + dir.filePath("equipamento")
                                    + ": a porta sumiu (equipamento desconectado?)"));
}

void TesteComunicacaoSerial::enviarSemPortaDescarta()
{
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    // Never opened; the discard is checked without waiting, so envia logs it at once.
    serial.envia("pedido", nullptr);
    QVERIFY(m_log.contem(2, "Tentando escrever sem conexao: descartando"));
}

void TesteComunicacaoSerial::portaFixaLevaETrazBytes()
{
    PseudoTerminal terminal;
    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    // A fixed port is opened even though the enumerator lists no ports.
    serial.definePortaFixa(terminal.caminhoEscravo());
    QSignalSpy recebidos(&serial, &IDeviceCom::recebe);
    QVERIFY(abreComoNaPartida(serial, m_log));

    const QByteArray grande(1200, 'g');
    serial.envia("pedido", nullptr);
    // Reads exactly 6 bytes, waiting up to 5 s.
    QCOMPARE(terminal.le(6, 5000), QByteArray("pedido"));
    QVERIFY(m_log.contem(0, "Gravados 6/6 bytes na " + terminal.caminhoEscravo()));
    serial.envia(grande.toStdString(), nullptr);
    // 1200 bytes arrive whole, with no cut.
    QCOMPARE(terminal.le(grande.size(), 5000), grande);
    // An empty send is still logged, as 0/0.
    serial.envia(std::string(), nullptr);
    QVERIFY(m_log.contem(0, "Gravados 0/0 bytes na " + terminal.caminhoEscravo()));

    // Bytes written on the other side reach recebe, possibly in pieces, hence juntaRecebidos.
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

    // 4 << 20 is 4194304 bytes, more than the pseudo-terminal takes while nobody reads, and the
    // failure is checked right after the call.
    serial.envia(std::string(4 << 20, 'x'), nullptr);
    QVERIFY(m_log.contem(3, "Erro enviando dados"));
    QVERIFY(!m_log.algumaContem("Gravados"));
}

void TesteComunicacaoSerial::quedaEVoltaDaPortaFixa()
{
    QTemporaryDir dir;
    // A symlink serves as the fixed port, so the terminal behind it can be replaced while the path
    // stays the same.
    const QString link = dir.filePath("equipamento");
    auto terminal = std::make_unique<PseudoTerminal>();
    QVERIFY(QFile::link(terminal->caminhoEscravo(), link));

    ComunicacaoSerial serial(std::make_unique<EnumeradorDeTeste>(QList<PortaSerialEncontrada>{}));
    serial.definePortaFixa(link);
    QSignalSpy novas(&serial, &IDeviceCom::novaConexao);
    QSignalSpy quedas(&serial, &IDeviceCom::quedaConexao);
    QVERIFY(abreComoNaPartida(serial, m_log));
    // Waits for the periodic check to report OK first, so the NOK that follows marks a change.
    QTRY_VERIFY(m_log.contem(1, "timeoutVerificaSerial(): Canal ficou OK"));

    // Destroying the terminal leaves the link dangling; the check must report NOK and signal one
    // drop.
    terminal.reset();
    QTRY_COMPARE_WITH_TIMEOUT(quedas.count(), 1, 30000);
    QVERIFY(m_log.contem(2, "timeoutVerificaSerial(): Canal ficou NOK"));

    // O equipamento volta em outro pseudo-terminal, no mesmo link.
    terminal = std::make_unique<PseudoTerminal>();
    // Removes the dangling link before relinking the same path to the new terminal.
    QFile::remove(link);
    QVERIFY(QFile::link(terminal->caminhoEscravo(), link));
    serial.reiniciaConexao();
    // Two in total: the startup opening and the return.
    QTRY_COMPARE_WITH_TIMEOUT(novas.count(), 2, 30000);
    serial.envia("depois da volta", nullptr);
    QCOMPARE(terminal->le(15, 30000), QByteArray("depois da volta"));
    // The explicit restart must not count as a second drop.
    QCOMPARE(quedas.count(), 1);
}
