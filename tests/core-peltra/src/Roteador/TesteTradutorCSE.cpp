#include "TesteTradutorCSE.h"

#include "ApoioDeRoteamento.h"
#include "DadosDoSistema.h"
#include "EnlaceDeTeste.h"
#include "LogDeTeste.h"
#include "ProcessadorDeTeste.h"
#include "RoteadorDeMensagens.h"
#include "TradutorCSE.h"

#include <QBuffer>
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
    QTest::newRow("duas numa leitura") << QList<QByteArray>{a + b} << QList<int>{2} << QStringList{"A", "B"}
                                       << QStringList();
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
        emit m.enlace.recebe(leituras[i], &m.porta);
        QTRY_COMPARE(m.driver.quantas(), roteadasAposCadaLeitura[i]);
    }
    QCOMPARE(m.driver.codigos(), codigos);
    QStringList avisosLogados;
    for (const auto &entrada : m_log.entradas()) {
        if (entrada.nivel == 2 && entrada.mensagem.startsWith("Bytes lidos"))
            avisosLogados << entrada.mensagem;
    }
    QCOMPARE(avisosLogados, avisos);
    QVERIFY(m_log.algumaContem("resposta recebida B timestamp "));
    verificaEquipamentoNoAr();
}
