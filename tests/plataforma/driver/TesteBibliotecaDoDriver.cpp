/*
 * Tests the driver library loaded through QLibrary against a PonteFalsa. initTestCase loads the
 * library and starts the bridge. init resets the bridge's behavior and its recorded requests, and
 * points SAT_BRIDGE at it. Each test calls an export and compares what the bridge recorded with
 * the echoed reply. The cases cover every export's arguments, the libmfe.so name, host lookup,
 * large, compressed and disrupted replies, unreachable bridges, timeouts, and turn-taking across
 * threads and processes.
 */
#include "TesteBibliotecaDoDriver.h"

#include "ExportacoesDoDriver.h"
#include "PonteFalsa.h"
#include "PortaLivre.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <functional>
#include <thread>

namespace {

using Argumentos = QList<QByteArray>;

// nome is both the row name and the request code expected at the bridge.
struct CasoDeExportacao
{
    const char *nome;
    // Returns nullptr when the export is not found, which then fails QVERIFY(resposta).
    std::function<const char *(QLibrary &)> chama;
    // Integers arrive as decimal text, e.g. -7 as "-7". The null pointer passed to
    // ComunicarCertificadoICPBRASIL arrives as an empty argument.
    Argumentos esperados;
};

// Resolve a exportação com o tipo declarado no cabeçalho da biblioteca e a chama.
#define CHAMADA(exportacao, ...)                                                                     \
    #exportacao, [](QLibrary &biblioteca) -> const char * {                                          \
        const auto funcao = reinterpret_cast<decltype(&exportacao)>(biblioteca.resolve(#exportacao)); \
        return funcao ? funcao(__VA_ARGS__) : nullptr;                                               \
    }

const QVector<CasoDeExportacao> &exportacoes()
{
    // Static, so the const char * row names stay valid for the whole run.
    static const QVector<CasoDeExportacao> casos = {
        {CHAMADA(AtivarSAT, 1, 2, "codigo01", "11222333000181", 35), {"1", "2", "codigo01", "11222333000181", "35"}},
        {CHAMADA(ComunicarCertificadoICPBRASIL, 2, "codigo01", nullptr), {"2", "codigo01", ""}},
        {CHAMADA(EnviarDadosVenda, 3, "codigo01", "<CFe/>"), {"3", "codigo01", "<CFe/>"}},
        {CHAMADA(CancelarUltimaVenda, 4, "codigo01", "CFe3516", "<CFeCanc/>"),
         {"4", "codigo01", "CFe3516", "<CFeCanc/>"}},
        {CHAMADA(ConsultarSAT, 5), {"5"}},
        {CHAMADA(TesteFimAFim, 6, "codigo01", "<CFe>teste</CFe>"), {"6", "codigo01", "<CFe>teste</CFe>"}},
        {CHAMADA(ConsultarStatusOperacional, 7, "codigo01"), {"7", "codigo01"}},
        {CHAMADA(ConsultarStatusOperacionalMFE, 8, "codigo01"), {"8", "codigo01"}},
        {CHAMADA(ConsultarNumeroSessao, 9, "codigo01", -7), {"9", "codigo01", "-7"}},
        {CHAMADA(ConfigurarInterfaceDeRede, 10, "codigo01", "<config/>"), {"10", "codigo01", "<config/>"}},
        {CHAMADA(ConfigurarInterfaceDeRedeMFE, 11, "codigo01", "<config/>"), {"11", "codigo01", "<config/>"}},
        {CHAMADA(AssociarAssinatura, 12, "codigo01", "1122233300018199888777000166", "assinatura=="),
         {"12", "codigo01", "1122233300018199888777000166", "assinatura=="}},
        {CHAMADA(AtualizarSoftwareSAT, 13, "codigo01"), {"13", "codigo01"}},
        {CHAMADA(ExtrairLogs, 14, "codigo01"), {"14", "codigo01"}},
        {CHAMADA(BloquearSAT, 15, "codigo01"), {"15", "codigo01"}},
        {CHAMADA(DesbloquearSAT, 16, "codigo01"), {"16", "codigo01"}},
        {CHAMADA(TrocarCodigoDeAtivacao, 17, "codigo01", 2, "novo0001", "novo0001"),
         {"17", "codigo01", "2", "novo0001", "novo0001"}},
        {CHAMADA(ReiniciarMFE, 999999, "codigo01"), {"999999", "codigo01"}},
    };
    return casos;
}

// Appending grows the text past 1 MiB. Truncating to 1 MiB − 14 and adding the 15-byte closing
// tags gives 1048577 bytes.
QByteArray umMegaDeXml()
{
    QByteArray xml = "<CFe><infCFe versaoDadosEnt=\"0.07\">\r\n";
    while (xml.size() < 1024 * 1024)
        xml += "<det nItem=\"1\"><prod><xProd>Café|pão ção</xProd></prod></det>\n";
    xml.truncate(1024 * 1024 - 14);
    return xml + "</infCFe></CFe>";
}

} // namespace

TesteBibliotecaDoDriver::TesteBibliotecaDoDriver() : m_biblioteca(QStringLiteral(BIBLIOTECA_DO_DRIVER)) {}

TesteBibliotecaDoDriver::~TesteBibliotecaDoDriver() = default;

void TesteBibliotecaDoDriver::initTestCase()
{
    // The error string shows why the library failed to load.
    QVERIFY2(m_biblioteca.load(), qPrintable(m_biblioteca.errorString()));
    m_ponte = std::make_unique<PonteFalsa>();
    // serverPort() stays 0 when listen failed, so this confirms the bridge is up.
    QVERIFY(m_ponte->porta() != 0);
}

// Tests change behavior, delay, SAT_BRIDGE and SAT_TIMEOUT_MS. Restoring all four here keeps each
// test independent of the one before. The delay returns to 0 through comporta's default.
void TesteBibliotecaDoDriver::init()
{
    m_ponte->comporta(PonteFalsa::Responde);
    m_ponte->limpa();
    apontaParaAPonte();
    qputenv("SAT_TIMEOUT_MS", "20000");
}

void TesteBibliotecaDoDriver::cleanupTestCase()
{
    // A trava entre processos fica no diretório de execução do usuário (o do teste).
    QVERIFY(QFile::exists(QStringLiteral("%1/dllsat-127.0.0.1-%2.lock")
                              .arg(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")))
                              .arg(m_ponte->porta())));
    // This stops the bridge thread before the library member is destroyed.
    m_ponte.reset();
}

void TesteBibliotecaDoDriver::apontaParaAPonte()
{
    qputenv("SAT_BRIDGE", "127.0.0.1:" + QByteArray::number(m_ponte->porta()));
}

// Resolves on every call; nullptr when ConsultarSAT is not exported.
const char *TesteBibliotecaDoDriver::consulta(int sessao)
{
    const auto consultarSat = reinterpret_cast<decltype(&ConsultarSAT)>(m_biblioteca.resolve("ConsultarSAT"));
    return consultarSat ? consultarSat(sessao) : nullptr;
}

void TesteBibliotecaDoDriver::cadaExportacaoEnviaSeuPedido_data()
{
    // Rows carry an index into exportacoes() rather than the case itself.
    QTest::addColumn<int>("indice");
    for (int i = 0; i < exportacoes().size(); ++i)
        QTest::newRow(exportacoes().at(i).nome) << i;
}

void TesteBibliotecaDoDriver::cadaExportacaoEnviaSeuPedido()
{
    QFETCH(int, indice);
    const CasoDeExportacao &caso = exportacoes().at(indice);

    const char *resposta = caso.chama(m_biblioteca);

    QVERIFY(resposta);
    const QVector<PonteFalsa::Pedido> pedidos = m_ponte->pedidos();
    QCOMPARE(pedidos.size(), 1);
    // pedidos() is cleared in init, so exactly one request means the call sent one message.
    QCOMPARE(pedidos.at(0).codigo, QByteArray(caso.nome));
    QCOMPARE(pedidos.at(0).versao, QByteArray(VERSAO_DO_DRIVER));
    QVERIFY(pedidos.at(0).argumentosValidos);
    QCOMPARE(pedidos.at(0).argumentos, caso.esperados);
    // For ConsultarSAT(5) the expected reply is "5|ConsultarSAT|5".
    QCOMPARE(QByteArray(resposta), PonteFalsa::respostaPara(pedidos.at(0)));
}

void TesteBibliotecaDoDriver::mesmaBibliotecaComoMfe()
{
    // libmfe.so is looked up in the same directory as the driver library.
    const QString caminho = QFileInfo(m_biblioteca.fileName()).dir().filePath(QStringLiteral("libmfe.so"));
    QLibrary mfe(caminho);
    QVERIFY2(mfe.load(), qPrintable(mfe.errorString()));
    const auto reiniciar = reinterpret_cast<decltype(&ReiniciarMFE)>(mfe.resolve("ReiniciarMFE"));
    QVERIFY(reiniciar);
    // The reply echoes session 21 and the last argument, "codigo01".
    QCOMPARE(QByteArray(reiniciar(21, "codigo01")), QByteArray("21|ReiniciarMFE|codigo01"));
}

void TesteBibliotecaDoDriver::ponteNomeadaPeloHost()
{
    // "localhost" pode resolver primeiro para ::1, onde a ponte não escuta: vale o endereço seguinte.
    qputenv("SAT_BRIDGE", "localhost:" + QByteArray::number(m_ponte->porta()));
    // The reply echoes session 22 as both first and last argument.
    QCOMPARE(consulta(22), "22|ConsultarSAT|22");
}

void TesteBibliotecaDoDriver::textosChegamIntactos_data()
{
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<int>("comportamento");
    // Mixes the bar, CR/LF, colon and comma used by framing with multibyte text.
    const QByteArray barras = "a|b||c|\r\nlinha 2\nação: 1,5|";
    QTest::newRow("barras e quebras") << barras << int(PonteFalsa::Responde);
    QTest::newRow("1 MiB") << umMegaDeXml() << int(PonteFalsa::Responde);
    QTest::newRow("1 MiB comprimido na volta") << umMegaDeXml() << int(PonteFalsa::RespondeComprimido);
    QTest::newRow("depois de lixo, outro código e CRC errado, em pedaços")
        << barras << int(PonteFalsa::RespondeDepoisDeEstorvos);
}

void TesteBibliotecaDoDriver::textosChegamIntactos()
{
    QFETCH(QByteArray, texto);
    QFETCH(int, comportamento);
    m_ponte->comporta(PonteFalsa::Comportamento(comportamento));
    const auto enviar = reinterpret_cast<decltype(&EnviarDadosVenda)>(m_biblioteca.resolve("EnviarDadosVenda"));
    QVERIFY(enviar);

    const QByteArray resposta = enviar(41, "codigo01", texto.constData());

    QCOMPARE(m_ponte->pedidos().size(), 1);
    // Checks the request side: the text reached the bridge unaltered.
    QCOMPARE(m_ponte->pedidos().at(0).argumentos, (Argumentos{"41", "codigo01", texto}));
    // "41|EnviarDadosVenda|" is 3 + 16 + 1 = 20 bytes, added to the echoed text.
    QCOMPARE(resposta.size(), texto.size() + 20);
    QCOMPARE(resposta, "41|EnviarDadosVenda|" + texto);
}

void TesteBibliotecaDoDriver::semPonteRespondeVazioNaHora_data()
{
    QTest::addColumn<QByteArray>("endereco");
    // portaLivre() supplies a port with no listener, so the connection is refused.
    QTest::newRow("porta fechada") << "127.0.0.1:" + QByteArray::number(portaLivre());
    QTest::newRow("sem porta") << QByteArray("127.0.0.1");
    // 70000 is above 65535, the largest TCP port.
    QTest::newRow("porta fora da faixa") << QByteArray("127.0.0.1:70000");
}

void TesteBibliotecaDoDriver::semPonteRespondeVazioNaHora()
{
    QFETCH(QByteArray, endereco);
    qputenv("SAT_BRIDGE", endereco);
    QElapsedTimer relogio;
    relogio.start();

    const char *resposta = consulta(1);

    // Failure yields an empty string, not a null pointer.
    QVERIFY(resposta);
    QCOMPARE(resposta, "");
    // Bem antes dos 20 s do tempo limite.
    QVERIFY2(relogio.elapsed() < 10000, qPrintable(QString::number(relogio.elapsed())));
}

void TesteBibliotecaDoDriver::ponteMudaEsgotaOTempoLimite()
{
    // Each of the three phases must return without hanging.
    m_ponte->comporta(PonteFalsa::NaoResponde);
    qputenv("SAT_TIMEOUT_MS", "300");
    QElapsedTimer relogio;
    relogio.start();
    const char *resposta = consulta(1);
    QVERIFY(resposta);
    QCOMPARE(resposta, "");
    // A mute bridge makes the call wait at least the 300 ms limit and then return "".
    QVERIFY2(relogio.elapsed() >= 300, qPrintable(QString::number(relogio.elapsed())));

    // A ponte que fecha a conexão sem responder não faz esperar o tempo limite.
    m_ponte->comporta(PonteFalsa::FechaSemResponder);
    qputenv("SAT_TIMEOUT_MS", "20000");
    relogio.restart();
    QCOMPARE(consulta(2), "");
    QVERIFY2(relogio.elapsed() < 10000, qPrintable(QString::number(relogio.elapsed())));

    // Depois das falhas, a vez foi devolvida e a próxima chamada é atendida.
    m_ponte->comporta(PonteFalsa::Responde);
    QCOMPARE(consulta(3), "3|ConsultarSAT|3");
    // All three calls reached the bridge, including the two that got no answer.
    QCOMPARE(m_ponte->pedidos().size(), 3);
}

void TesteBibliotecaDoDriver::threadsEsperamAVez()
{
    // Com a ponte demorando, chamadas fora de ordem receberiam a resposta de outra.
    m_ponte->comporta(PonteFalsa::Responde, 50);
    // This call finishes before the threads start; its pointer is checked again at the end.
    const char *primeira = consulta(100);
    QCOMPARE(primeira, "100|ConsultarSAT|100");

    const int quantas = 4;
    QVector<QByteArray> respostas(quantas);
    std::vector<std::thread> threads;
    for (int i = 0; i < quantas; ++i)
        threads.emplace_back([this, i, &respostas] { respostas[i] = consulta(i + 1); });
    for (std::thread &t : threads)
        t.join();

    for (int i = 0; i < quantas; ++i)
        QCOMPARE(respostas.at(i), QByteArray::number(i + 1) + "|ConsultarSAT|" + QByteArray::number(i + 1));
    // A maximum of 1 means no two connections were ever waiting for a reply at once.
    QCOMPARE(m_ponte->maximoSimultaneo(), 1);
    // O texto de uma thread não muda com as chamadas das outras.
    QCOMPARE(primeira, "100|ConsultarSAT|100");
}

void TesteBibliotecaDoDriver::processosEsperamAVez()
{
    // The 200 ms delay keeps each call open long enough for the other processes to overlap it.
    m_ponte->comporta(PonteFalsa::Responde, 200);
    const int quantos = 3;
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < quantos; ++i) {
        processos.push_back(std::make_unique<QProcess>());
        // The children inherit SAT_BRIDGE and SAT_TIMEOUT_MS set by init; sessions 500, 501 and
        // 502 keep their replies apart.
        processos.back()->start(QStringLiteral(CHAMADOR_DO_DRIVER),
                                {m_biblioteca.fileName(), QString::number(500 + i)});
    }
    for (int i = 0; i < quantos; ++i) {
        QProcess &processo = *processos.at(i);
        QVERIFY(processo.waitForFinished(30000));
        QCOMPARE(processo.exitCode(), 0);
        const QByteArray sessao = QByteArray::number(500 + i);
        QCOMPARE(processo.readAllStandardOutput(), sessao + "|ConsultarSAT|" + sessao);
    }
    QCOMPARE(m_ponte->pedidos().size(), quantos);
    // Three requests with a maximum of 1 show the processes took turns.
    QCOMPARE(m_ponte->maximoSimultaneo(), 1);
}
