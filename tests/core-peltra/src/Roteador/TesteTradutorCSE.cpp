#include "TesteTradutorCSE.h"

#include "ApoioDeRoteamento.h"
#include "DadosDoSistema.h"
#include "EnlaceDeTeste.h"
#include "LogDeTeste.h"
#include "ProcessadorDeTeste.h"
#include "RoteadorDeMensagens.h"
#include "TradutorCSE.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

const QString identificador = QStringLiteral("20240102030405006042");

// Tradutor sobre um enlace falso: pedidos de "Driver" vão a ele, as respostas dele a `driver`.
struct Montagem
{
    explicit Montagem(LogDeTeste &log)
        : roteador(novoRoteador(log))
        , tradutor(&enlace)
        , driver(QStringLiteral("Driver"))
        , barreira(QStringLiteral("Barreira"))
    {
        roteador->cadastraProcessador(QStringLiteral("Driver"), QString(), &tradutor);
        roteador->cadastraProcessador(QStringLiteral("TradutorCSE"), QString(), &driver);
        roteador->cadastraProcessador(QStringLiteral("Barreira"), QString(), &barreira);
    }

    // Entrega o pedido pelo roteador e espera o tradutor tratá-lo: a barreira, na mesma thread,
    // recebe a sua mensagem depois dele.
    bool pedeAoEquipamento(const pbs::Message &pedido)
    {
        const int antes = barreira.quantas();
        roteador->enviaMensagem(QStringLiteral("Driver"), pedido);
        roteador->enviaMensagem(QStringLiteral("Barreira"), mensagem("Barreira"));
        return QTest::qWaitFor([&] { return barreira.quantas() == antes + 1; }, 30000);
    }

    RoteadorDeMensagens *roteador;
    EnlaceDeTeste enlace;
    TradutorCSE tradutor;
    ProcessadorDeTeste driver;
    ProcessadorDeTeste barreira;
    QBuffer porta;
};

DadosDoSistema &dados()
{
    return DadosDoSistema::instancia();
}

void marcaItensDoEquipamento()
{
    dados().atualizaDado(DadosDoSistema::StatusAcRecebido, 1);
    for (int item = DadosDoSistema::EnlaceDoEquipamento; item <= DadosDoSistema::UltimoItem; ++item) {
        if (item != DadosDoSistema::DiretorioDaAplicacao)
            dados().atualizaDado(item, QStringLiteral("marcado"));
    }
}

void verificaItensReiniciados()
{
    QCOMPARE(dados().obtemDado(DadosDoSistema::EnlaceDoEquipamento), QVariant(0));
    QCOMPARE(dados().obtemDado(DadosDoSistema::EquipamentoRespondeu), QVariant(0));
    QCOMPARE(dados().obtemDado(DadosDoSistema::StatusAcRecebido), QVariant(0));
    for (int item = 12; item <= DadosDoSistema::UltimoItem; ++item)
        QCOMPARE(dados().obtemDado(item).toString(), QStringLiteral("NA"));
}

pbs::Message pedidoDa(const QByteArray &marca, const QByteArray &codigo)
{
    pbs::Message pedido = mensagem(codigo, "pedido", "7");
    pedido.defineMarcaDaConexao(marca);
    return pedido;
}

void verificaEquipamentoNoAr()
{
    QCOMPARE(dados().obtemDado(DadosDoSistema::EnlaceDoEquipamento), QVariant(1));
    QCOMPARE(dados().obtemDado(DadosDoSistema::EquipamentoRespondeu), QVariant(QStringLiteral("1")));
}

} // namespace

void TesteTradutorCSE::init()
{
    m_log.limpa();
    dados().atualizaDado(DadosDoSistema::IdentificadorDoPc, identificador);
}

void TesteTradutorCSE::pedidosSoSaemDepoisDaConexao()
{
    Montagem m(m_log);
    QVERIFY(m.pedeAoEquipamento(mensagem("Perdido")));
    QVERIFY(m.enlace.envios().isEmpty());

    emit m.enlace.novaConexao();
    verificaEquipamentoNoAr();
    QVERIFY(m.pedeAoEquipamento(mensagem("ConsultarSAT", "pedido", "7")));

    // A escrita vai para o fim da fila de eventos, depois da barreira.
    QTRY_COMPARE(m.enlace.envios().size(), 1);
    pbs::Message escrita;
    const QByteArray bytes = m.enlace.envios().at(0).dados;
    QCOMPARE(escrita.parse(bytes.constData(), bytes.size()), pbs::Message::MessageReady);
    QCOMPARE(escrita.code(), QByteArray("ConsultarSAT"));
    QCOMPARE(escrita.source(), QByteArray("4"));
    QCOMPARE(escrita.header("IDCC"), identificador.toUtf8());
    QCOMPARE(escrita.content(), QByteArray("pedido"));
}

void TesteTradutorCSE::reconectaACadaSegundoEnquantoDesconectado()
{
    marcaItensDoEquipamento();
    Montagem m(m_log);
    // O temporizador roda nesta thread: um disparo por volta do laço de eventos, a contagem passa
    // por 2 mesmo com a máquina ocupada.
    QTRY_COMPARE_WITH_TIMEOUT(m.enlace.reinicios().size(), 2, 30000);
    verificaItensReiniciados();
    QCOMPARE(quantasLinhas(m_log, 2, "Timeout para recepção da resposta a ultima mensagem"), 2);
    const QVector<qint64> reinicios = m.enlace.reinicios();
    QVERIFY2(reinicios[0] >= 900 && reinicios[1] - reinicios[0] >= 900,
             qPrintable(QStringLiteral("%1 %2").arg(reinicios[0]).arg(reinicios[1])));

    // Conectado, o relógio para: nada de reconexão nem de itens reiniciados.
    emit m.enlace.novaConexao();
    QTest::qWait(1500);
    QCOMPARE(m.enlace.reinicios().size(), 2);
    verificaEquipamentoNoAr();
}

void TesteTradutorCSE::quedaReiniciaOsItensEPedeReconexao()
{
    Montagem m(m_log);
    emit m.enlace.novaConexao();
    marcaItensDoEquipamento();

    emit m.enlace.quedaConexao();
    QCOMPARE(m.enlace.reinicios().size(), 1);
    QVERIFY(m_log.contem(2, "Recebido sinal de queda na conexao."));
    verificaItensReiniciados();
    QVERIFY(m.pedeAoEquipamento(mensagem("Perdido")));
    QVERIFY(m.enlace.envios().isEmpty());

    // Sem nova conexão em um segundo, volta a pedir.
    QTRY_COMPARE_WITH_TIMEOUT(m.enlace.reinicios().size(), 2, 30000);
}

void TesteTradutorCSE::respostasLidasDaSerial_data()
{
    QTest::addColumn<QList<QByteArray>>("leituras");
    QTest::addColumn<QList<int>>("roteadasAposCadaLeitura");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QStringList>("avisos");

    const QByteArray a = serializada("A");
    const QByteArray b = serializada("B");
    const QByteArray corrompida = comCorpoCorrompido("Corrompida");
    // Antes de cada leitura há um pedido no equipamento; a resposta é dele, qualquer que seja o código.
    QTest::newRow("duas numa leitura, a segunda sem pedido")
        << QList<QByteArray>{a + b} << QList<int>{1} << QStringList{"A"} << QStringList();
    QTest::newRow("corrompida e boa") << QList<QByteArray>{corrompida + b} << QList<int>{1} << QStringList{"B"}
                                      << QStringList{QStringLiteral("Bytes lidos %1 Erro serial state 3")
                                                         .arg(corrompida.size() + b.size())};
    QTest::newRow("resposta e começo da próxima")
        << QList<QByteArray>{a + b.left(30), b.mid(30)} << QList<int>{1, 2} << QStringList{"A", "B"} << QStringList();
}

void TesteTradutorCSE::respostasLidasDaSerial()
{
    QFETCH(QList<QByteArray>, leituras);
    QFETCH(QList<int>, roteadasAposCadaLeitura);
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, avisos);

    Montagem m(m_log);
    emit m.enlace.novaConexao();
    for (int i = 0; i < leituras.size(); ++i) {
        QVERIFY(m.pedeAoEquipamento(pedidoDa("7", "Pedido")));
        QTRY_COMPARE(m.enlace.envios().size(), i + 1);
        emit m.enlace.recebe(leituras[i], &m.porta);
        QTRY_COMPARE(m.driver.quantas(), roteadasAposCadaLeitura[i]);
    }
    QCOMPARE(m.driver.codigos(), codigos);
    for (const pbs::Message &resposta : m.driver.recebidas())
        QCOMPARE(resposta.marcaDaConexao(), QByteArray("7"));
    QStringList avisosLogados;
    for (const auto &entrada : m_log.entradas()) {
        if (entrada.nivel == 2 && entrada.mensagem.startsWith("Bytes lidos"))
            avisosLogados << entrada.mensagem;
    }
    QCOMPARE(avisosLogados, avisos);
    verificaEquipamentoNoAr();
}

// Dois pedidos de conexões diferentes: o segundo só é escrito depois da resposta do primeiro, e
// a resposta, mesmo com outro código, volta com a marca do primeiro.
void TesteTradutorCSE::umPedidoDeCadaVez()
{
    Montagem m(m_log);
    emit m.enlace.novaConexao();
    QVERIFY(m.pedeAoEquipamento(pedidoDa("1", "Primeiro")));
    QVERIFY(m.pedeAoEquipamento(pedidoDa("2", "Segundo")));
    QTRY_COMPARE(m.enlace.envios().size(), 1);
    // Passada a pausa depois da escrita, o segundo ainda espera (numa máquina lenta a espera só
    // deixa o segundo mais longe de sair).
    QTest::qWait(300);
    QCOMPARE(m.enlace.envios().size(), 1);

    emit m.enlace.recebe(serializada("OutroCodigo"), &m.porta);
    QTRY_COMPARE(m.driver.quantas(), 1);
    QCOMPARE(m.driver.recebidas().at(0).marcaDaConexao(), QByteArray("1"));
    QTRY_COMPARE(m.enlace.envios().size(), 2);
    QVERIFY(m.enlace.envios().at(1).dados.contains("code:Segundo"));
}

// Quem pediu desiste e o equipamento fica calado além do prazo: o pedido é abandonado e o enlace
// reinicia. Um pedido do mesmo código, mesmo chegando antes de outro, só é escrito depois que a
// resposta atrasada chega (e é descartada); o de outro código passa à frente e recebe a sua.
void TesteTradutorCSE::abandonoERespostaAtrasada()
{
    Montagem m(m_log);
    QSignalSpy semResposta(&m.tradutor, &TradutorCSE::pedidoSemResposta);
    m.tradutor.definePrazoDeSilencio(200);
    m.tradutor.definePrazoDaClasse(PrazoDaFuncao::Comum, 600000);
    emit m.enlace.novaConexao();
    QVERIFY(m.pedeAoEquipamento(pedidoDa("1", "Lento")));
    QTRY_COMPARE(m.enlace.envios().size(), 1);
    QVERIFY(m.pedeAoEquipamento(pedidoDa("2", "Lento")));
    QVERIFY(m.pedeAoEquipamento(pedidoDa("3", "Seguinte")));
    // Com quem pediu ainda esperando, o silêncio não abandona nada.
    QTest::qWait(500);
    QCOMPARE(m.enlace.reinicios().size(), 0);

    QMetaObject::invokeMethod(&m.tradutor, "conexaoEncerrada", Q_ARG(QByteArray, "1"));
    QTRY_COMPARE(m.enlace.reinicios().size(), 1);
    QVERIFY(m_log.algumaContem("ninguém mais espera o pedido Lento: pedido abandonado, reiniciando o enlace"));
    QCOMPARE(semResposta.size(), 1);
    QCOMPARE(semResposta.at(0).at(0).toByteArray(), QByteArray("1"));

    emit m.enlace.novaConexao();
    QTRY_COMPARE(m.enlace.envios().size(), 2);
    QVERIFY(m.enlace.envios().at(1).dados.contains("code:Seguinte"));
    emit m.enlace.recebe(serializada("Seguinte"), &m.porta);
    QTRY_COMPARE(m.driver.quantas(), 1);
    QCOMPARE(m.driver.recebidas().at(0).marcaDaConexao(), QByteArray("3"));

    emit m.enlace.recebe(serializada("Lento"), &m.porta);
    QTRY_COMPARE(m.enlace.envios().size(), 3);
    QVERIFY(m_log.contem(3, "Resposta Lento atrasada, de pedido abandonado: descartada"));
    QCOMPARE(m.driver.quantas(), 1);
    emit m.enlace.recebe(serializada("Lento"), &m.porta);
    QTRY_COMPARE(m.driver.quantas(), 2);
    QCOMPARE(m.driver.recebidas().at(1).marcaDaConexao(), QByteArray("2"));
}

// Sem a resposta atrasada, o bloqueio do código acaba no prazo da função, contado do abandono.
void TesteTradutorCSE::bloqueioAcabaNoPrazoDaFuncao()
{
    Montagem m(m_log);
    m.tradutor.definePrazoDeSilencio(100);
    m.tradutor.definePrazoDaClasse(PrazoDaFuncao::Comum, 600);
    emit m.enlace.novaConexao();
    QVERIFY(m.pedeAoEquipamento(pedidoDa("1", "Lento")));
    QTRY_COMPARE(m.enlace.envios().size(), 1);
    QMetaObject::invokeMethod(&m.tradutor, "conexaoEncerrada", Q_ARG(QByteArray, "1"));
    QTRY_COMPARE(m.enlace.reinicios().size(), 1);
    emit m.enlace.novaConexao();
    QVERIFY(m.pedeAoEquipamento(pedidoDa("2", "Lento")));
    QTRY_COMPARE(m.enlace.envios().size(), 2);
    QVERIFY(m_log.algumaContem("Prazo da resposta do pedido Lento abandonado passou"));
}

// Com quem pediu esperando, o pedido é abandonado no prazo da função dele, e um equipamento que
// só manda bytes soltos, fora de mensagem, conta como calado.
void TesteTradutorCSE::prazoDaFuncaoAbandonaComQuemEspera_data()
{
    QTest::addColumn<QByteArray>("codigo");
    QTest::addColumn<int>("comumMs");
    QTest::addColumn<int>("comASefazMs");
    QTest::addColumn<bool>("bytesSoltos");
    QTest::newRow("comum") << QByteArray("ConsultarSAT") << 400 << 600000 << false;
    QTest::newRow("vinculação") << QByteArray("AssociarAssinatura") << 600000 << 400 << false;
    QTest::newRow("certificado") << QByteArray("ComunicarCertificadoICPBRASIL") << 600000 << 400 << false;
    QTest::newRow("bytes soltos") << QByteArray("ConsultarSAT") << 400 << 600000 << true;
}

void TesteTradutorCSE::prazoDaFuncaoAbandonaComQuemEspera()
{
    QFETCH(QByteArray, codigo);
    QFETCH(int, comumMs);
    QFETCH(int, comASefazMs);
    QFETCH(bool, bytesSoltos);
    Montagem m(m_log);
    QSignalSpy semResposta(&m.tradutor, &TradutorCSE::pedidoSemResposta);
    m.tradutor.definePrazoDeSilencio(100);
    m.tradutor.definePrazoDaClasse(PrazoDaFuncao::Comum, comumMs);
    m.tradutor.definePrazoDaClasse(PrazoDaFuncao::ComASefaz, comASefazMs);
    emit m.enlace.novaConexao();
    QVERIFY(m.pedeAoEquipamento(pedidoDa("1", codigo)));
    QTimer lixo;
    QObject::connect(&lixo, &QTimer::timeout, [&] { emit m.enlace.recebe(QByteArray("\0xyz sm\r\n", 9), &m.porta); });
    if (bytesSoltos)
        lixo.start(50);
    QTRY_COMPARE_WITH_TIMEOUT(m.enlace.reinicios().size(), 1, 30000);
    QCOMPARE(semResposta.size(), 1);
    QVERIFY(m_log.algumaContem("com o pedido " + codigo + " esperando: pedido abandonado"));
}
// O que o equipamento descartaria sem resposta não é escrito: com o IDCC o cabeçalho passa do
// limite. Sem equipamento, o pedido também volta na hora.
void TesteTradutorCSE::pedidosQueNaoTeriamResposta()
{
    Montagem m(m_log);
    QSignalSpy semResposta(&m.tradutor, &TradutorCSE::pedidoSemResposta);
    QVERIFY(m.pedeAoEquipamento(pedidoDa("1", "SemEquipamento")));
    QTRY_COMPARE(semResposta.size(), 1);
    QVERIFY(m_log.contem(3, "Pedido SemEquipamento descartado: equipamento não conectado"));

    emit m.enlace.novaConexao();
    pbs::Message grande = pedidoDa("2", "Grande");
    grande.setHeader("x-enchimento", QByteArray(3950, 'a'));
    QCOMPARE(pbs::Message().parse(grande.serialize().constData(), grande.serialize().size()), pbs::Message::MessageReady);
    QVERIFY(m.pedeAoEquipamento(grande));
    QVERIFY(m.pedeAoEquipamento(pedidoDa("3", "Pequeno")));
    QTRY_COMPARE(semResposta.size(), 2);
    QCOMPARE(semResposta.at(1).at(0).toByteArray(), QByteArray("2"));
    QTRY_COMPARE(m.enlace.envios().size(), 1);
    QVERIFY(m.enlace.envios().at(0).dados.contains("code:Pequeno"));
}

// Uma resposta cortada no meio não engole a seguinte: parada pelo prazo de silêncio, é descartada.
void TesteTradutorCSE::mensagemParadaEhDescartada()
{
    Montagem m(m_log);
    m.tradutor.definePrazoDeSilencio(300);
    emit m.enlace.novaConexao();
    QVERIFY(m.pedeAoEquipamento(pedidoDa("1", "Pedido")));
    QTRY_COMPARE(m.enlace.envios().size(), 1);
    const QByteArray cortada = serializada("Cortada", QByteArray(1000, 'c'));
    emit m.enlace.recebe(cortada.left(200), &m.porta);
    QTRY_VERIFY_WITH_TIMEOUT(m_log.algumaContem("Mensagem do equipamento parada há 0.3 s no meio"), 10000);
    emit m.enlace.recebe(serializada("Inteira"), &m.porta);
    QTRY_COMPARE(m.driver.codigos(), QStringList{"Inteira"});
}
