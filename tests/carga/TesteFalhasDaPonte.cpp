#include "TesteFalhasDaPonte.h"

#include "ArgumentosDaChamada.h"
#include "ExportacoesDoDriver.h"
#include "MedidasDoProcesso.h"
#include "PercorreMensagens.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using MedidasDoProcesso::descritoresAbertos;

namespace {

// Folgado: só uma troca que não acontece chega perto dele.
constexpr int prazoDaTrocaMs = 15000;

using Estraga = QByteArray (*)(const QByteArray &mensagemBoa);

// Cada entrada ruim nasce de uma mensagem boa, para levar o mesmo código e a mesma sessão dela.
QByteArray lixo(const QByteArray &)
{
    QByteArray bytes("smsmx\rsmx\n\r\nsm\x00x", 15);
    for (int i = 0; i < 1024; ++i)
        bytes += char(i * 7);
    return bytes;
}

QByteArray cabecalhoDe5000Bytes(const QByteArray &mensagemBoa)
{
    QByteArray bytes = mensagemBoa;
    return bytes.insert(int(qstrlen("smx\r\n")), "x-estorvo:" + QByteArray(5000, 'a') + "\r\n");
}

QByteArray corpoDeclaradoDe2GiB(const QByteArray &mensagemBoa)
{
    pbs::Message mensagem;
    mensagem.parse(mensagemBoa.constData(), mensagemBoa.size());
    QByteArray bytes = mensagemBoa;
    bytes.replace("content-size:" + mensagem.header("content-size"), "content-size:2147483648");
    return bytes + QByteArray(4096, 'c');
}

QByteArray tamanhoComSinal(const QByteArray &mensagemBoa)
{
    QByteArray bytes = mensagemBoa;
    return bytes.replace("content-size:", "content-size:+");
}

QByteArray crcErrado(const QByteArray &mensagemBoa)
{
    QByteArray bytes = mensagemBoa;
    bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x01);
    return bytes;
}

QByteArray semVersao(const QByteArray &mensagemBoa)
{
    QByteArray bytes = mensagemBoa;
    return bytes.replace("version:1.0\r\n", "");
}

QByteArray pedido(const QByteArray &codigo, qint64 sessao)
{
    pbs::Message mensagem;
    mensagem.setCode(codigo);
    mensagem.setHeader("drs-version", "0.1.0");
    mensagem.setContent(ArgumentosDaChamada::codifica({QByteArray::number(sessao)}));
    return mensagem.serialize();
}

QByteArray corpoDaResposta(qint64 eco, qint64 sessao)
{
    return EquipamentoNoTerminal::eco(eco) + "|08000|SAT em operação, sessão " + QByteArray::number(sessao) + "||";
}

// O corpo da primeira resposta inteira que chega pela conexão (nulo se o prazo acabar).
QByteArray primeiraResposta(QTcpSocket &conexao)
{
    pbs::Message reconhecedor;
    QByteArray primeira;
    const QDeadlineTimer prazo(prazoDaTrocaMs);
    while (primeira.isNull() && conexao.waitForReadyRead(int(prazo.remainingTime()))) {
        percorreMensagens(reconhecedor, conexao.readAll(), [&](pbs::Message::ParseResult resultado) {
            if (resultado == pbs::Message::MessageReady && primeira.isNull())
                primeira = reconhecedor.content();
        });
    }
    return primeira;
}

// Uma conexão própria com a ponte: escreve os bytes e devolve o corpo da primeira resposta inteira.
QByteArray trocaNumaConexao(quint16 porta, const QByteArray &bytes)
{
    QTcpSocket conexao;
    conexao.connectToHost(QHostAddress::LocalHost, porta);
    if (!conexao.waitForConnected(prazoDaTrocaMs))
        return QByteArray();
    conexao.write(bytes);
    return primeiraResposta(conexao);
}

const char *chama(const QByteArray &funcao, qint64 sessao, qint64 consultada)
{
    if (funcao == "ConsultarNumeroSessao")
        return ConsultarNumeroSessao(int(sessao), "00000000", int(consultada));
    return ConsultarSAT(int(sessao));
}

// A consulta de sessão ecoa a sessão consultada: é a resposta guardada dela.
qint64 ecoEsperado(const pbs::Message &pedido)
{
    const QList<QByteArray> argumentos = EquipamentoNoTerminal::argumentos(pedido);
    if (pedido.code() == "ConsultarNumeroSessao")
        return argumentos.value(2).toLongLong();
    return argumentos.value(0).toLongLong();
}

} // namespace

void TesteFalhasDaPonte::initTestCase()
{
    m_equipamento = std::make_unique<EquipamentoNoTerminal>();
    m_receptorDeStatus = std::make_unique<ReceptorQueNaoLe>();
    m_servico = std::make_unique<ServicoEmTeste>(m_equipamento->porta(), m_receptorDeStatus->serverPort());
    // Um pedido que ninguém mais espera sai do equipamento depois de 1 s de silêncio, não de 30.
    m_servico->defineParametro(QStringLiteral("SERIAL"), QStringLiteral("PrazoDeSilencio"), 1);
    // A resposta atrasada de um pedido abandonado pode chegar até 3 s depois do abandono.
    m_servico->defineParametro(QStringLiteral("SERIAL"), QStringLiteral("PrazoComum"), 3);
    QVERIFY2(m_servico->inicia(), qPrintable(m_servico->diagnostico()));
}

void TesteFalhasDaPonte::cleanup()
{
    m_equipamento->defineResposta(&EquipamentoNoTerminal::respostaPadrao);
    ServicoEmTeste::defineTempoLimite(prazoDaTrocaMs);
    QVERIFY2(m_servico->rodando(), qPrintable(m_servico->diagnostico()));
}

void TesteFalhasDaPonte::cleanupTestCase()
{
    // Sai direito no SIGTERM mesmo depois de tudo o que passou.
    QCOMPARE(m_servico->termina(), 0);
}

// Clientes que conectam e somem, um em dez no meio de uma mensagem (cortada cada vez num ponto,
// da linha mágica ao corpo). A metade que ficou não engole o pedido seguinte, de outra conexão,
// e cada conexão fechada devolve o seu descritor.
void TesteFalhasDaPonte::milConexoesSemPedidoInteiro()
{
    const qint64 pid = m_servico->pid();
    const int descritoresNoInicio = descritoresAbertos(pid);
    const int pedidosNoInicio = m_equipamento->pedidosRecebidos();
    const QByteArray inteiro = pedido("ConsultarSAT", 1);
    for (int ciclo = 0; ciclo < 1000; ++ciclo) {
        QTcpSocket conexao;
        conexao.connectToHost(QHostAddress::LocalHost, m_servico->porta());
        QVERIFY(conexao.waitForConnected(prazoDaTrocaMs));
        if (ciclo % 10 == 9) {
            conexao.write(inteiro.left(1 + (ciclo / 10) * 7 % (inteiro.size() - 1)));
            // Numa ponte atrasada, as conexões já fechadas e ainda não vistas contam no limite de
            // conexões: a que passa dele é fechada pela ponte na hora, sem nada lido.
            QVERIFY(conexao.waitForBytesWritten(prazoDaTrocaMs)
                    || conexao.state() == QAbstractSocket::UnconnectedState);
        }
        if (ciclo % 2)
            conexao.abort();
        else
            conexao.disconnectFromHost();
    }
    // No início pode haver uma conexão ainda fechando (a da espera, a de um relatório de status).
    // Antes do pedido bom: enquanto a ponte não viu os fechamentos, eles contam no limite de
    // conexões e a conexão nova seria fechada na hora.
    QTRY_VERIFY_WITH_TIMEOUT(descritoresAbertos(pid) <= descritoresNoInicio, 30000);
    const qint64 sessao = ++m_sessao;
    QCOMPARE(QByteArray(ConsultarSAT(int(sessao))), EquipamentoNoTerminal::eco(sessao) + "|08000|SAT em operação||");
    QCOMPARE(m_equipamento->pedidosRecebidos(), pedidosNoInicio + 1);
}

void TesteFalhasDaPonte::colunasDeEntradaRuim()
{
    QTest::addColumn<quintptr>("estraga");
    QTest::newRow("lixo") << quintptr(&lixo);
    QTest::newRow("cabeçalho de 5000 bytes") << quintptr(&cabecalhoDe5000Bytes);
    QTest::newRow("corpo declarado de 2 GiB") << quintptr(&corpoDeclaradoDe2GiB);
    QTest::newRow("tamanho do corpo com sinal") << quintptr(&tamanhoComSinal);
    QTest::newRow("CRC errado") << quintptr(&crcErrado);
    QTest::newRow("sem versão") << quintptr(&semVersao);
}

void TesteFalhasDaPonte::entradaRuimDoDriver_data()
{
    colunasDeEntradaRuim();
}

// A entrada ruim e um pedido bom logo atrás, na mesma conexão: o ruim não chega ao equipamento,
// o bom chega e é respondido nessa conexão.
void TesteFalhasDaPonte::entradaRuimDoDriver()
{
    QFETCH(quintptr, estraga);
    const qint64 estragada = ++m_sessao;
    const qint64 boa = ++m_sessao;
    const int pedidosNoInicio = m_equipamento->pedidosRecebidos();
    const QByteArray bytes = reinterpret_cast<Estraga>(estraga)(pedido("ConsultarSAT", estragada))
        + pedido("ConsultarSAT", boa);

    QCOMPARE(trocaNumaConexao(m_servico->porta(), bytes), EquipamentoNoTerminal::eco(boa) + "|08000|SAT em operação||");
    QCOMPARE(m_equipamento->pedidosRecebidos(), pedidosNoInicio + 1);
}

void TesteFalhasDaPonte::entradaRuimDoEquipamento_data()
{
    colunasDeEntradaRuim();
}

// O equipamento manda a resposta estragada e a boa logo atrás: só a boa chega à chamada.
void TesteFalhasDaPonte::entradaRuimDoEquipamento()
{
    QFETCH(quintptr, estraga);
    m_equipamento->defineResposta([estraga](const pbs::Message &pedido) {
        const QByteArray boa = EquipamentoNoTerminal::respostaPadrao(pedido);
        return reinterpret_cast<Estraga>(estraga)(boa) + boa;
    });
    const qint64 sessao = ++m_sessao;
    QCOMPARE(QByteArray(ConsultarSAT(int(sessao))), EquipamentoNoTerminal::eco(sessao) + "|08000|SAT em operação||");
}

void TesteFalhasDaPonte::respostaAtrasadaNaoVaiParaOutraChamada_data()
{
    QTest::addColumn<QByteArray>("funcao");
    QTest::addColumn<bool>("respondeASegunda");
    QTest::newRow("mesma função") << QByteArray("ConsultarSAT") << true;
    QTest::newRow("consulta de sessão, que ecoa a consultada") << QByteArray("ConsultarNumeroSessao") << true;
    QTest::newRow("só a atrasada chega") << QByteArray("ConsultarSAT") << false;
}

// A primeira chamada desiste no tempo limite; a resposta dela chega junto com o pedido da
// segunda, com o mesmo código, e a ponte (que só a distinguiria por um código diferente) a entrega
// à conexão da segunda. A segunda recebe a sua resposta, ou nenhuma, nunca a da outra.
void TesteFalhasDaPonte::respostaAtrasadaNaoVaiParaOutraChamada()
{
    QFETCH(QByteArray, funcao);
    QFETCH(bool, respondeASegunda);
    const qint64 primeira = ++m_sessao;
    const qint64 segunda = ++m_sessao;
    auto segurada = std::make_shared<pbs::Message>();
    auto primeiraChegou = std::make_shared<std::atomic<bool>>(false);
    m_equipamento->defineResposta([=](const pbs::Message &pedido) {
        const qint64 sessao = EquipamentoNoTerminal::sessaoDoPedido(pedido);
        if (sessao == primeira) {
            *segurada = pedido;
            *primeiraChegou = true;
            return QByteArray();
        }
        QByteArray saida = EquipamentoNoTerminal::mensagem(
            segurada->code(), corpoDaResposta(ecoEsperado(*segurada), EquipamentoNoTerminal::sessaoDoPedido(*segurada)));
        if (respondeASegunda)
            saida += EquipamentoNoTerminal::mensagem(pedido.code(), corpoDaResposta(ecoEsperado(pedido), sessao));
        return saida;
    });

    ServicoEmTeste::defineTempoLimite(500);
    QCOMPARE(chama(funcao, primeira, 700001), "");
    // A segunda só depois de a primeira chegar ao equipamento, que a ponte atrasada pode levar
    // depois de a chamada desistir.
    QTRY_VERIFY_WITH_TIMEOUT(primeiraChegou->load(), 30000);
    ServicoEmTeste::defineTempoLimite(respondeASegunda ? prazoDaTrocaMs : 1500);
    const QByteArray propria = corpoDaResposta(funcao == "ConsultarSAT" ? segunda : 700002, segunda);
    const QByteArray recebida(chama(funcao, segunda, 700002));
    QVERIFY2(recebida.isEmpty() || (respondeASegunda && recebida == propria), recebida.constData());
}

// Um cliente manda metade de um pedido; outro manda um byte solto e um pedido inteiro, que é
// atendido; o primeiro completa o seu, que também é atendido: cada conexão remonta só os seus bytes.
void TesteFalhasDaPonte::byteSoltoEntreMetadesDeOutroPedido()
{
    const qint64 sessaoA = ++m_sessao;
    const qint64 sessaoB = ++m_sessao;
    const QByteArray pedidoA = pedido("ConsultarSAT", sessaoA);
    QTcpSocket a;
    a.connectToHost(QHostAddress::LocalHost, m_servico->porta());
    QVERIFY(a.waitForConnected(prazoDaTrocaMs));
    a.write(pedidoA.left(pedidoA.size() / 2));
    QVERIFY(a.waitForBytesWritten(prazoDaTrocaMs));

    QCOMPARE(trocaNumaConexao(m_servico->porta(), "x" + pedido("ConsultarSAT", sessaoB)),
             EquipamentoNoTerminal::eco(sessaoB) + "|08000|SAT em operação||");

    a.write(pedidoA.mid(pedidoA.size() / 2));
    QCOMPARE(primeiraResposta(a), EquipamentoNoTerminal::eco(sessaoA) + "|08000|SAT em operação||");
}

namespace {

QTcpSocket *conectado(QTcpSocket &conexao, quint16 porta)
{
    conexao.connectToHost(QHostAddress::LocalHost, porta);
    return conexao.waitForConnected(prazoDaTrocaMs) ? &conexao : nullptr;
}

QByteArray respostaDe(qint64 sessao)
{
    return EquipamentoNoTerminal::eco(sessao) + "|08000|SAT em operação||";
}

} // namespace

// Dois clientes com pedidos ao mesmo tempo, o mesmo código: o equipamento segura a resposta do
// primeiro, e o segundo pedido só é escrito depois dela. Cada um recebe a sua resposta.
void TesteFalhasDaPonte::doisClientesIntercalados()
{
    const qint64 sessaoA = ++m_sessao;
    const qint64 sessaoB = ++m_sessao;
    auto segurada = std::make_shared<QByteArray>();
    m_equipamento->defineResposta([segurada](const pbs::Message &pedido) {
        const QByteArray resposta = EquipamentoNoTerminal::respostaPadrao(pedido);
        if (!segurada->isEmpty())
            return resposta;
        *segurada = resposta;
        return QByteArray();
    });
    const int pedidosNoInicio = m_equipamento->pedidosRecebidos();
    QTcpSocket a;
    QTcpSocket b;
    QVERIFY(conectado(a, m_servico->porta()) && conectado(b, m_servico->porta()));
    a.write(pedido("ConsultarSAT", sessaoA));
    QTRY_COMPARE_WITH_TIMEOUT(m_equipamento->pedidosRecebidos(), pedidosNoInicio + 1, 30000);
    b.write(pedido("ConsultarSAT", sessaoB));
    QVERIFY(b.waitForBytesWritten(prazoDaTrocaMs));
    QCOMPARE(m_equipamento->pedidosRecebidos(), pedidosNoInicio + 1);

    QVERIFY(m_equipamento->envia(*segurada));
    QCOMPARE(primeiraResposta(a), respostaDe(sessaoA));
    QCOMPARE(primeiraResposta(b), respostaDe(sessaoB));
}

// O equipamento descarta um pedido e quem o fez desiste (fecha a conexão, como a biblioteca no
// tempo limite): depois do prazo de silêncio o pedido sai do equipamento, e os seguintes, de
// outro código ou do mesmo, recebem cada um a própria resposta.
void TesteFalhasDaPonte::respostaQueNaoVemSaiDaFila()
{
    const qint64 perdida = ++m_sessao;
    const qint64 outra = ++m_sessao;
    const qint64 seguinte = ++m_sessao;
    m_equipamento->defineResposta([perdida](const pbs::Message &pedido) {
        return EquipamentoNoTerminal::sessaoDoPedido(pedido) == perdida ? QByteArray()
                                                                         : EquipamentoNoTerminal::respostaPadrao(pedido);
    });
    const int pedidosNoInicio = m_equipamento->pedidosRecebidos();
    QTcpSocket esperando;
    QVERIFY(conectado(esperando, m_servico->porta()));
    esperando.write(pedido("ConsultarSAT", perdida));
    QTRY_COMPARE_WITH_TIMEOUT(m_equipamento->pedidosRecebidos(), pedidosNoInicio + 1, 30000);
    esperando.abort();

    QCOMPARE(trocaNumaConexao(m_servico->porta(), pedido("ConsultarStatusOperacional", outra)), respostaDe(outra));
    QCOMPARE(trocaNumaConexao(m_servico->porta(), pedido("ConsultarSAT", seguinte)), respostaDe(seguinte));
    QVERIFY(m_servico->log().contains("ninguém mais espera o pedido ConsultarSAT: pedido abandonado"));
}

// Um pedido de 1,4 MiB e outro logo atrás, na mesma conexão, com o equipamento ocupado por um
// segundo com o pedido anterior (sem ler a porta): a reabertura da porta antes do pedido seguinte
// não corta o que ainda esperava para sair. O equipamento recebe todos inteiros e a conexão
// recebe as respostas, na ordem.
void TesteFalhasDaPonte::pedidoGrandeSeguidoDeOutro()
{
    const qint64 ocupado = ++m_sessao;
    const qint64 grande = ++m_sessao;
    const qint64 pequeno = ++m_sessao;
    const QByteArray dados(1400 * 1024, 'v');
    auto tamanhoRecebido = std::make_shared<std::atomic<int>>(0);
    m_equipamento->defineResposta([=](const pbs::Message &pedido) {
        const qint64 sessao = EquipamentoNoTerminal::sessaoDoPedido(pedido);
        if (sessao == ocupado)
            QThread::msleep(1000);
        if (sessao == grande)
            *tamanhoRecebido = EquipamentoNoTerminal::argumentos(pedido).value(1).size();
        return EquipamentoNoTerminal::respostaPadrao(pedido);
    });
    pbs::Message pedidoGrande;
    pedidoGrande.setCode("EnviarDadosVenda");
    pedidoGrande.setContent(ArgumentosDaChamada::codifica({QByteArray::number(grande), dados}));

    QTcpSocket conexao;
    QVERIFY(conectado(conexao, m_servico->porta()));
    conexao.write(pedido("ConsultarSAT", ocupado) + pedidoGrande.serialize() + pedido("ConsultarSAT", pequeno));
    pbs::Message reconhecedor;
    QList<QByteArray> respostas;
    const QDeadlineTimer prazo(30000);
    while (respostas.size() < 3 && conexao.waitForReadyRead(int(prazo.remainingTime()))) {
        percorreMensagens(reconhecedor, conexao.readAll(), [&](pbs::Message::ParseResult resultado) {
            if (resultado == pbs::Message::MessageReady)
                respostas << reconhecedor.content();
        });
    }
    QCOMPARE(respostas, (QList<QByteArray>{respostaDe(ocupado), respostaDe(grande), respostaDe(pequeno)}));
    QCOMPARE(tamanhoRecebido->load(), dados.size());
}
