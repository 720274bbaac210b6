#include "TesteTradutorDRS.h"

#include "ApoioDeRoteamento.h"
#include "Crc16Ccitt.h"
#include "DadosDoSistema.h"
#include "EnlaceDeTeste.h"
#include "LogDeTeste.h"
#include "ProcessadorDeTeste.h"
#include "RoteadorDeMensagens.h"
#include "TradutorDRS.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Tradutor sobre um enlace falso, com os pedidos do driver indo para `destino`.
struct Montagem
{
    explicit Montagem(LogDeTeste &log)
        : roteador(novoRoteador(log))
        , tradutor(&enlace)
        , destino(QStringLiteral("Equipamento"))
    {
        roteador->cadastraProcessador(QStringLiteral("TradutorDRS"), QString(), &destino);
        roteador->cadastraProcessador(QStringLiteral("Equipamento"), QString(), &tradutor);
    }

    RoteadorDeMensagens *roteador;
    EnlaceDeTeste enlace;
    TradutorDRS tradutor;
    ProcessadorDeTeste destino;
    QBuffer conexao;
};

} // namespace

void TesteTradutorDRS::init()
{
    m_log.limpa();
}

void TesteTradutorDRS::pedidoEmTresLeiturasChegaUmaVez()
{
    Montagem m(m_log);
    const QByteArray pedido = serializada("ConsultarSAT", "corpo do pedido");
    const int terco = pedido.size() / 3;
    m.enlace.recebeDeOutraThread(pedido.left(terco), &m.conexao);
    m.enlace.recebeDeOutraThread(pedido.mid(terco, terco), &m.conexao);
    m.enlace.recebeDeOutraThread(pedido.mid(2 * terco), &m.conexao);
    m.enlace.recebeDeOutraThread(serializada("Barreira"), &m.conexao);

    QTRY_COMPARE(m.destino.codigos(), (QStringList{"ConsultarSAT", "Barreira"}));
    QCOMPARE(m.destino.recebidas().at(0).content(), QByteArray("corpo do pedido"));
    QVERIFY(m_log.contem(0, "recebida mensagem PBS ConsultarSAT"));
}

void TesteTradutorDRS::pedidosNoMesmoPedacoEEntrePedacosChegamEmOrdem()
{
    Montagem m(m_log);
    const QByteArray terceiro = serializada("C");
    m.enlace.recebeDeOutraThread(serializada("A") + serializada("B") + terceiro.left(20), &m.conexao);
    QTRY_COMPARE(m.destino.codigos(), (QStringList{"A", "B"}));
    m.enlace.recebeDeOutraThread(terceiro.mid(20), &m.conexao);
    QTRY_COMPARE(m.destino.codigos(), (QStringList{"A", "B", "C"}));
}

void TesteTradutorDRS::versaoDoDriverSegueOPedido_data()
{
    QTest::addColumn<QByteArray>("versao");
    QTest::addColumn<QString>("item5");
    QTest::newRow("com drs-version") << QByteArray("01.05.17") << QStringLiteral("01.05.17");
    QTest::newRow("sem drs-version") << QByteArray() << QString();
}

void TesteTradutorDRS::versaoDoDriverSegueOPedido()
{
    QFETCH(QByteArray, versao);
    QFETCH(QString, item5);

    Montagem m(m_log);
    QCOMPARE(DadosDoSistema::instancia().obtemDado(DadosDoSistema::VersaoDoDriver).toString(), QStringLiteral("NA"));
    pbs::Message pedido = mensagem("ConsultarSAT");
    if (!versao.isEmpty())
        pedido.setHeader("drs-version", versao);
    m.enlace.recebeDeOutraThread(pedido.serialize(), &m.conexao);

    QTRY_COMPARE(m.destino.quantas(), 1);
    QCOMPARE(DadosDoSistema::instancia().obtemDado(DadosDoSistema::VersaoDoDriver).toString(), item5);
}

// Cada resposta volta com a marca do seu pedido e vai para a conexão dele, não para a que falou
// por último; sem marca, ou de uma conexão que já acabou, não vai a ninguém.
void TesteTradutorDRS::respostaVaiParaAConexaoDoPedido()
{
    Montagem m(m_log);
    auto *outraConexao = new QBuffer;
    m.enlace.recebeDeOutraThread(serializada("Primeiro"), &m.conexao);
    m.enlace.recebeDeOutraThread(serializada("Ultimo"), outraConexao);
    QTRY_COMPARE(m.destino.quantas(), 2);
    const QByteArray marcaDoPrimeiro = m.destino.recebidas().at(0).marcaDaConexao();
    const QByteArray marcaDoUltimo = m.destino.recebidas().at(1).marcaDaConexao();
    QVERIFY(!marcaDoPrimeiro.isEmpty() && marcaDoPrimeiro != marcaDoUltimo);

    // O equipamento responde com outra origem e uma palavra de verificação velha.
    pbs::Message resposta = mensagem("Primeiro", "0|resposta", "7");
    resposta.setHeader("edc-word", "1");
    resposta.defineMarcaDaConexao(marcaDoPrimeiro);
    m.roteador->enviaMensagem(QStringLiteral("Equipamento"), resposta);

    QTRY_COMPARE(m.enlace.envios().size(), 1);
    const EnlaceDeTeste::Envio envio = m.enlace.envios().at(0);
    QCOMPARE(envio.conexao, &m.conexao);
    pbs::Message escrita;
    QCOMPARE(escrita.parse(envio.dados.constData(), envio.dados.size()), pbs::Message::MessageReady);
    QCOMPARE(escrita.source(), QByteArray("4"));
    QCOMPARE(escrita.code(), QByteArray("Primeiro"));
    QCOMPARE(escrita.content(), QByteArray("0|resposta"));
    QCOMPARE(escrita.header("edc-word"), QByteArray::number(pbs::crc16ccitt("0|resposta", 10)));
    QTRY_VERIFY(m_log.algumaContem("recebida mensagem PBS Ultimo timeStamp "));

    // A outra conexão acaba e o endereço dela volta numa conexão nova: a resposta atrasada se perde.
    emit m.enlace.conexaoEncerrada(outraConexao);
    delete outraConexao;
    pbs::Message atrasada = mensagem("Ultimo");
    atrasada.defineMarcaDaConexao(marcaDoUltimo);
    m.roteador->enviaMensagem(QStringLiteral("Equipamento"), atrasada);
    m.roteador->enviaMensagem(QStringLiteral("Equipamento"), mensagem("SemPedido"));
    QTRY_VERIFY(m_log.contem(3, "Resposta SemPedido sem pedido: descartada"));
    QVERIFY(m_log.contem(3, "Resposta Ultimo para conexão já encerrada: descartada"));
    QCOMPARE(m.enlace.envios().size(), 1);
}

void TesteTradutorDRS::entradaQuebradaSoVaiParaOLog()
{
    Montagem m(m_log);
    m.enlace.recebeDeOutraThread(comCorpoCorrompido("Corrompido") + comVersaoErrada("VersaoErrada"), &m.conexao);
    m.enlace.recebeDeOutraThread(serializada("Barreira"), &m.conexao);

    QTRY_COMPARE(m.destino.codigos(), QStringList{"Barreira"});
    QCOMPARE(quantasLinhas(m_log, 2, "erro de parser"), 2);
    QVERIFY(m.enlace.envios().isEmpty());
}

namespace {

QByteArray cabecalhoDoMaiorCorpo()
{
    return "smx\r\ncode:Grande\r\ncontent-size:" + QByteArray::number(TradutorDRS::maiorPedido - TradutorDRS::maiorCabecalho)
           + "\r\nedc-word:1\r\nsource:9\r\nversion:1.0\r\n\r\n\r\ninicio do corpo";
}

} // namespace

// Um cabeçalho que declara o maior corpo toma o seu lugar na memória; um segundo igual, de outra
// conexão, espera sem ser lido, mas não toma a reserva dos pedidos comuns: um pedido pequeno de
// uma terceira passa na hora. Quando o primeiro acaba (a conexão cai), o segundo segue.
void TesteTradutorDRS::corpoGrandeNaoTomaAReservaDosComuns()
{
    Montagem m(m_log);
    QBuffer segunda;
    QBuffer pequena;
    m.enlace.recebeDeOutraThread(cabecalhoDoMaiorCorpo(), &m.conexao);
    QTRY_COMPARE(m.enlace.retomadas(), QVector<QIODevice *>{&m.conexao});
    m.enlace.recebeDeOutraThread(cabecalhoDoMaiorCorpo(), &segunda);
    QTRY_VERIFY(m_log.algumaContem("leitura suspensa até ele caber sem tomar a reserva dos pedidos comuns"));

    m.enlace.recebeDeOutraThread(serializada("Pequeno"), &pequena);
    QTRY_COMPARE(m.destino.codigos(), QStringList{"Pequeno"});
    QCOMPARE(m.enlace.retomadas(), (QVector<QIODevice *>{&m.conexao, &pequena}));

    emit m.enlace.conexaoEncerrada(&m.conexao);
    QTRY_COMPARE(m.enlace.retomadas(), (QVector<QIODevice *>{&m.conexao, &pequena, &segunda}));
}

// Uma conexão com pedidos demais à espera de resposta não é lida até a fila dela andar: os que
// passam do limite ficam no pedaço, e cada resposta deixa passar mais um.
void TesteTradutorDRS::conexaoComPedidosDemaisEsperaAFilaAndar()
{
    Montagem m(m_log);
    const int maximo = TradutorDRS::maximoDePedidosEmEspera;
    QByteArray pedidos;
    for (int i = 0; i < maximo + 2; ++i)
        pedidos += serializada("P" + QByteArray::number(i));
    m.enlace.recebeDeOutraThread(pedidos, &m.conexao);
    QTRY_COMPARE(m.destino.quantas(), maximo);

    pbs::Message resposta = mensagem("P0");
    resposta.defineMarcaDaConexao(m.destino.recebidas().at(0).marcaDaConexao());
    m.roteador->enviaMensagem(QStringLiteral("Equipamento"), resposta);
    QTRY_COMPARE(m.destino.quantas(), maximo + 1);
    QVERIFY(m.enlace.retomadas().isEmpty());
    m.roteador->enviaMensagem(QStringLiteral("Equipamento"), resposta);
    QTRY_COMPARE(m.enlace.retomadas(), QVector<QIODevice *>{&m.conexao});
    QCOMPARE(m.destino.quantas(), maximo + 2);
}
