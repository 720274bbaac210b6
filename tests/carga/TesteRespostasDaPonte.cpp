#include "TesteRespostasDaPonte.h"

#include "ArgumentosDaChamada.h"
#include "ClienteQueInunda.h"
#include "ExportacoesDoDriver.h"
#include "MedidasDoProcesso.h"
#include "PercorreMensagens.h"
#include "PonteEmTeste.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;
// Prazos da ponte encurtados: o silêncio além do qual um pedido sem ninguém esperando é abandonado,
// e o prazo das funções comuns (a resposta atrasada de um abandonado pode chegar até ele).
const QByteArray iniComPrazosCurtos = "[SERIAL]\nPrazoDeSilencio=1\nPrazoComum=4\n";
// Generoso para a máquina ocupada; os casos em que a ponte prenderia a chamada passam dele.
constexpr int prazoDaChamadaMs = 15000;

QByteArray respostaDe(qint64 sessao)
{
    return EquipamentoNoTerminal::eco(sessao) + "|08000|SAT em operação||";
}

QByteArray consulta(qint64 sessao)
{
    return QByteArray(ConsultarSAT(int(sessao)));
}

pbs::Message pedido(const QByteArray &codigo, qint64 sessao)
{
    pbs::Message mensagem;
    mensagem.setCode(codigo);
    mensagem.setHeader("drs-version", "0.1.0");
    mensagem.setContent(ArgumentosDaChamada::codifica({QByteArray::number(sessao)}));
    return mensagem;
}

// Um pedido que passa sozinho pelo reconhecimento, mas cujo cabeçalho, com as linhas que a ponte
// acrescenta, passaria do limite do equipamento.
QByteArray pedidoNoLimiteDoCabecalho(qint64 sessao)
{
    pbs::Message mensagem = pedido("ConsultarSAT", sessao);
    const auto tamanhoDoCabecalho = [&mensagem] {
        return mensagem.serialize().size() - int(qstrlen("smx\r\n")) - mensagem.content().size();
    };
    mensagem.setHeader("x-enchimento", "a");
    mensagem.setHeader("x-enchimento", QByteArray(4090 - tamanhoDoCabecalho() + 1, 'a'));
    return mensagem.serialize();
}

bool conecta(QTcpSocket &conexao, quint16 porta)
{
    conexao.connectToHost(QHostAddress::LocalHost, porta);
    return conexao.waitForConnected(5000);
}

// A primeira mensagem inteira que chega pela conexão (uma vazia se o prazo acabar).
pbs::Message primeiraResposta(QTcpSocket &conexao)
{
    pbs::Message reconhecedor;
    bool chegou = false;
    QDeadlineTimer prazo(prazoDaChamadaMs);
    while (!chegou && conexao.waitForReadyRead(int(prazo.remainingTime()))) {
        const QByteArray bytes = conexao.readAll();
        percorreMensagensAte(reconhecedor, bytes, 0, [&](pbs::Message::ParseResult resultado) {
            chegou = resultado == pbs::Message::MessageReady;
            return !chegou;
        });
    }
    return chegou ? reconhecedor : pbs::Message();
}

bool apontaLink(const QString &link, const QString &destino)
{
    const QString novo = link + QStringLiteral(".novo");
    QFile::remove(novo);
    return QFile::link(destino, novo) && ::rename(qPrintable(novo), qPrintable(link)) == 0;
}

// Chamadas seguidas, cada uma com a sua sessão: cada uma recebe a própria resposta.
void cincoChamadasEmSequencia(qint64 primeira)
{
    for (qint64 sessao = primeira; sessao < primeira + 5; ++sessao)
        QCOMPARE(consulta(sessao), respostaDe(sessao));
}

} // namespace

void TesteRespostasDaPonte::cleanup()
{
    ServicoEmTeste::defineTempoLimite(5000);
}

void TesteRespostasDaPonte::pedidoSemRespostaNaoDeslocaAsSeguintes_data()
{
    QTest::addColumn<bool>("cabecalhoAcimaDoLimite");
    QTest::newRow("descartado em silêncio pelo equipamento") << false;
    QTest::newRow("cabeçalho que passaria do limite") << true;
}

// Um pedido fica sem resposta: quem o fez desiste. Uma venda repetida pela biblioteca até ter
// resposta é emitida uma vez só, e as cinco chamadas seguintes recebem cada uma a sua resposta.
void TesteRespostasDaPonte::pedidoSemRespostaNaoDeslocaAsSeguintes()
{
    QFETCH(bool, cabecalhoAcimaDoLimite);
    PonteEmTeste ponte;
    ponte.escreveIni(iniComPrazosCurtos);
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    const qint64 perdida = 500;
    auto vendas = std::make_shared<std::atomic<int>>(0);
    ponte.equipamento.defineResposta([=](const pbs::Message &p) {
        if (p.code() == "EnviarDadosVenda")
            ++*vendas;
        return EquipamentoNoTerminal::sessaoDoPedido(p) == perdida ? QByteArray() : EquipamentoNoTerminal::respostaPadrao(p);
    });

    if (cabecalhoAcimaDoLimite) {
        QTcpSocket conexao;
        QVERIFY(conecta(conexao, ponte.servico.porta()));
        conexao.write(pedidoNoLimiteDoCabecalho(perdida));
        // Recusado: a conexão fecha sem nada, e o pedido nunca chega ao equipamento.
        QVERIFY(conexao.state() == QAbstractSocket::UnconnectedState || conexao.waitForDisconnected(prazoDaChamadaMs));
        QCOMPARE(conexao.readAll(), QByteArray());
        QTRY_VERIFY_WITH_TIMEOUT(ponte.servico.log().contains(QStringLiteral("Pedido ConsultarSAT recusado")),
                                 prazoDaChamadaMs);
    } else {
        ServicoEmTeste::defineTempoLimite(1000);
        QCOMPARE(consulta(perdida), QByteArray());
    }

    ServicoEmTeste::defineTempoLimite(prazoDaChamadaMs);
    QByteArray venda;
    for (int tentativa = 0; tentativa < 5 && venda.isEmpty(); ++tentativa)
        venda = EnviarDadosVenda(501, "12345678", "<CFe/>");
    QCOMPARE(venda, respostaDe(501));
    QCOMPARE(vendas->load(), 1);
    cincoChamadasEmSequencia(502);
}

// A resposta é do pedido que está no equipamento, seja qual for o código dela.
void TesteRespostasDaPonte::respostaComOutroCodigoChegaAQuemPediu()
{
    PonteEmTeste ponte;
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    ponte.equipamento.defineResposta(
        [](const pbs::Message &) { return EquipamentoNoTerminal::mensagem("OutroCodigo", "000010|resposta||"); });
    QTcpSocket conexao;
    QVERIFY(conecta(conexao, ponte.servico.porta()));
    conexao.write(pedido("ConsultarSAT", 10).serialize());
    const pbs::Message resposta = primeiraResposta(conexao);
    QCOMPARE(resposta.code(), QByteArray("OutroCodigo"));
    QCOMPARE(resposta.content(), QByteArray("000010|resposta||"));
}

// Com quem pediu ainda esperando, o silêncio além do prazo não abandona o pedido.
void TesteRespostasDaPonte::respostaDepoisDoPrazoDeSilencioChegaAQuemEspera()
{
    PonteEmTeste ponte;
    ponte.escreveIni(iniComPrazosCurtos);
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    ponte.equipamento.defineResposta([](const pbs::Message &p) {
        QThread::msleep(2500);
        return EquipamentoNoTerminal::respostaPadrao(p);
    });
    ServicoEmTeste::defineTempoLimite(prazoDaChamadaMs);
    QCOMPARE(consulta(20), respostaDe(20));
    QVERIFY(!ponte.servico.log().contains(QStringLiteral("pedido abandonado")));
}

// Equipamento congelado e ninguém mais esperando: a ponte abandona o pedido e reinicia o enlace;
// quando o equipamento volta, o pedido seguinte do mesmo código é atendido passado o prazo da função.
void TesteRespostasDaPonte::equipamentoCongeladoVoltaComOReinicio()
{
    PonteEmTeste ponte;
    ponte.escreveIni(iniComPrazosCurtos);
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    ponte.equipamento.defineResposta([](const pbs::Message &) { return QByteArray(); });
    ServicoEmTeste::defineTempoLimite(1000);
    QCOMPARE(consulta(30), QByteArray());
    QTRY_VERIFY_WITH_TIMEOUT(ponte.servico.log().contains(QStringLiteral("pedido abandonado, reiniciando o enlace")),
                             prazoDaChamadaMs);

    ponte.equipamento.defineResposta(&EquipamentoNoTerminal::respostaPadrao);
    ServicoEmTeste::defineTempoLimite(prazoDaChamadaMs);
    QCOMPARE(consulta(31), respostaDe(31));
}

void TesteRespostasDaPonte::respostaCortadaNaoPrendeAsSeguintes_data()
{
    QTest::addColumn<bool>("trocaDePorta");
    QTest::newRow("equipamento reiniciado") << false;
    QTest::newRow("equipamento desplugado e plugado de novo") << true;
}

// O equipamento manda metade de uma resposta e para (reinício, cabo puxado). A metade que ficou
// no leitor da ponte não engole as respostas seguintes.
void TesteRespostasDaPonte::respostaCortadaNaoPrendeAsSeguintes()
{
    QFETCH(bool, trocaDePorta);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("equipamento"));
    PonteEmTeste ponte(link);
    QVERIFY(apontaLink(link, ponte.equipamento.porta()));
    ponte.escreveIni(iniComPrazosCurtos);
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    ponte.equipamento.defineResposta([](const pbs::Message &p) {
        const QByteArray inteira = EquipamentoNoTerminal::mensagem(p.code(), QByteArray(2000, 'r'));
        return inteira.left(inteira.size() / 2);
    });
    ServicoEmTeste::defineTempoLimite(1000);
    QCOMPARE(consulta(40), QByteArray());

    EquipamentoNoTerminal outro;
    if (trocaDePorta) {
        QVERIFY(QFile::remove(link));
        QTRY_VERIFY_WITH_TIMEOUT(ponte.servico.log().contains(QStringLiteral("Falha abrindo serial: ") + link),
                                 prazoDaChamadaMs);
        QVERIFY(apontaLink(link, outro.porta()));
    } else {
        ponte.equipamento.defineResposta(&EquipamentoNoTerminal::respostaPadrao);
    }
    QVERIFY2(ponte.servico.esperaAtender(), qPrintable(ponte.servico.log()));
    ServicoEmTeste::defineTempoLimite(prazoDaChamadaMs);
    cincoChamadasEmSequencia(41);
}

void TesteRespostasDaPonte::conexoesQuePrendemVagasNaoBarramAChamada_data()
{
    QTest::addColumn<bool>("mandaUmByte");
    QTest::addColumn<bool>("retomaAVaga");
    QTest::newRow("64 conexões mandando um byte de vez em quando") << true << false;
    QTest::newRow("64 conexões caladas, reabertas assim que a ponte fecha uma") << false << true;
}

// O limite de conexões não vira bloqueio: a chamada da biblioteca é atendida.
void TesteRespostasDaPonte::conexoesQuePrendemVagasNaoBarramAChamada()
{
    QFETCH(bool, mandaUmByte);
    QFETCH(bool, retomaAVaga);
    PonteEmTeste ponte;
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    const quint16 porta = ponte.servico.porta();
    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    const auto abre = [&](std::unique_ptr<QTcpSocket> &conexao) {
        conexao = std::make_unique<QTcpSocket>();
        if (conecta(*conexao, porta) && mandaUmByte) {
            conexao->write("s");
            conexao->waitForBytesWritten(5000);
        }
    };
    for (int i = 0; i < 64; ++i) {
        conexoes.emplace_back();
        abre(conexoes.back());
    }

    // Uma chamada que chega quando a ponte ainda não leu o pedido dela pode perder a vaga para uma
    // recém-chegada; o caixa chama de novo. O bloqueio era nenhuma atendida em 40 s.
    ServicoEmTeste::defineTempoLimite(5000);
    std::atomic<bool> respondida{false};
    QByteArray resposta;
    std::thread chamada([&] {
        const QDeadlineTimer prazo(60000);
        do
            resposta = consulta(50);
        while (resposta.isEmpty() && !prazo.hasExpired());
        respondida = true;
    });
    while (!respondida) {
        QCoreApplication::processEvents();
        for (auto &conexao : conexoes) {
            if (retomaAVaga && conexao->state() != QAbstractSocket::ConnectedState)
                abre(conexao);
            else
                conexao->waitForReadyRead(0);
        }
    }
    chamada.join();
    QCOMPARE(resposta, respostaDe(50));
}

// Sessenta conexões, cada uma com um pedido de 20 MiB: a memória da ponte nunca passa do total
// documentado (três pedidos do maior tamanho) acima da ociosa.
void TesteRespostasDaPonte::pedidosGrandesDeSessentaConexoes()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("memória residente não se mede com AddressSanitizer");
#endif
    PonteEmTeste ponte;
    ponte.equipamento.defineResposta(&EquipamentoNoTerminal::respostaCurta);
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    const qint64 pid = ponte.servico.pid();
    const qint64 ociosaKiB = MedidasDoProcesso::memoriaResidenteKiB(pid);
    const QByteArray grande = EquipamentoNoTerminal::mensagem("ConsultarSAT", QByteArray(20 * MiB, 'x'));
    const int pedidosNoInicio = ponte.equipamento.pedidosRecebidos();
    std::vector<std::unique_ptr<ClienteQueInunda>> clientes;
    // Duas vezes: o cliente fica na conexão, esperando, como quem quer a resposta (os pedidos de
    // uma conexão que acabou saem da fila).
    for (int i = 0; i < 60; ++i)
        clientes.push_back(std::make_unique<ClienteQueInunda>(ponte.servico.porta(), grande, 2));
    // Com todas mandando, alguns pedidos grandes já passaram pela ponte e as filas dela estão cheias.
    QTRY_VERIFY_WITH_TIMEOUT(ponte.equipamento.pedidosRecebidos() >= pedidosNoInicio + 4, 200000);
    const qint64 maiorKiB = MedidasDoProcesso::maiorMemoriaResidenteKiB(pid);
    qInfo("memória da ponte: %lld KiB ociosa, no máximo %lld KiB com 60 conexões de 20 MiB", ociosaKiB, maiorKiB);
    QVERIFY2(maiorKiB <= ociosaKiB + 3 * 20 * 1024 + 1024,
             qPrintable(QStringLiteral("%1 KiB, ociosa %2 KiB").arg(maiorKiB).arg(ociosaKiB)));
    for (auto &cliente : clientes)
        cliente->para();
}

// Sem equipamento, a ponte fecha a conexão do pedido na hora: a biblioteca devolve a resposta vazia
// bem antes do tempo limite da chamada, e o log da ponte diz por quê. Quanto antes, mede o benchmark.
void TesteRespostasDaPonte::semEquipamentoAChamadaVoltaNaHora()
{
    QTemporaryDir dir;
    PonteEmTeste ponte(dir.filePath(QStringLiteral("sem-equipamento")));
    QVERIFY(ponte.servico.iniciaProcesso());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTcpSocket sonda;
            return conecta(sonda, ponte.servico.porta());
        }(),
        prazoDaChamadaMs);
    const int limiteDaChamadaMs = 10 * 60 * 1000;
    ServicoEmTeste::defineTempoLimite(limiteDaChamadaMs);
    QElapsedTimer espera;
    espera.start();
    QCOMPARE(consulta(60), QByteArray());
    QVERIFY2(espera.elapsed() < limiteDaChamadaMs / 2, qPrintable(QString::number(espera.elapsed())));
    QTRY_VERIFY(ponte.servico.log().contains(QStringLiteral("Pedido ConsultarSAT descartado: equipamento não conectado")));
}

void TesteRespostasDaPonte::vendaAbandonadaERepetida_data()
{
    QTest::addColumn<bool>("atrasadaChega");
    QTest::newRow("a resposta atrasada chega") << true;
    QTest::newRow("a resposta atrasada não vem") << false;
}

// Uma venda lenta cujo caixa desistiu é abandonada e o caixa a repete. A repetição só é escrita
// no equipamento depois que a resposta atrasada chega (e é descartada) ou que o prazo da função
// passa; enquanto isso, pedidos de outro código seguem. A repetição recebe a sua resposta, nunca
// a atrasada.
void TesteRespostasDaPonte::vendaAbandonadaERepetida()
{
    QFETCH(bool, atrasadaChega);
    PonteEmTeste ponte;
    ponte.escreveIni(iniComPrazosCurtos);
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    const qint64 primeira = 700;
    const qint64 repetida = 701;
    auto segurada = std::make_shared<QByteArray>();
    auto atrasadaEnviada = std::make_shared<std::atomic<bool>>(false);
    auto repetidaDepoisDaAtrasada = std::make_shared<std::atomic<int>>(-1);
    ponte.equipamento.defineResposta([=](const pbs::Message &p) {
        const qint64 sessao = EquipamentoNoTerminal::sessaoDoPedido(p);
        if (sessao == primeira) {
            *segurada = EquipamentoNoTerminal::respostaPadrao(p);
            return QByteArray();
        }
        if (sessao == repetida)
            *repetidaDepoisDaAtrasada = atrasadaEnviada->load();
        return EquipamentoNoTerminal::respostaPadrao(p);
    });
    const int pedidosNoInicio = ponte.equipamento.pedidosRecebidos();
    QTcpSocket caixa;
    QVERIFY(conecta(caixa, ponte.servico.porta()));
    caixa.write(pedido("EnviarDadosVenda", primeira).serialize());
    QTRY_COMPARE_WITH_TIMEOUT(ponte.equipamento.pedidosRecebidos(), pedidosNoInicio + 1, prazoDaChamadaMs);
    caixa.abort();
    QTRY_VERIFY_WITH_TIMEOUT(ponte.servico.log().contains(QStringLiteral("ninguém mais espera o pedido EnviarDadosVenda")),
                             prazoDaChamadaMs);

    QTcpSocket repeticao;
    QVERIFY(conecta(repeticao, ponte.servico.porta()));
    repeticao.write(pedido("EnviarDadosVenda", repetida).serialize());
    QVERIFY(repeticao.waitForBytesWritten(prazoDaChamadaMs));
    // Outro código passa, com o enlace de volta depois do abandono.
    ServicoEmTeste::defineTempoLimite(prazoDaChamadaMs);
    QCOMPARE(consulta(702), respostaDe(702));
    if (atrasadaChega) {
        QCOMPARE(*repetidaDepoisDaAtrasada, -1);
        *atrasadaEnviada = true;
        QVERIFY(ponte.equipamento.envia(*segurada));
    }
    const pbs::Message resposta = primeiraResposta(repeticao);
    QCOMPARE(resposta.content(), respostaDe(repetida));
    QCOMPARE(*repetidaDepoisDaAtrasada, atrasadaChega ? 1 : 0);
    // O log é gravado numa thread própria do serviço.
    QTRY_VERIFY(ponte.servico.log().contains(
        atrasadaChega ? QStringLiteral("Resposta EnviarDadosVenda atrasada, de pedido abandonado: descartada")
                      : QStringLiteral("Prazo da resposta do pedido EnviarDadosVenda abandonado passou")));
}

void TesteRespostasDaPonte::chamadaAtendidaComAPonteSobCarga_data()
{
    QTest::addColumn<bool>("corposAContaGotas");
    QTest::newRow("64 conexões com 100 pedidos cada") << false;
    QTest::newRow("3 corpos de 20 MiB a conta-gotas") << true;
}

// Clientes que tentariam prender todas as vagas ou toda a memória: a chamada da biblioteca é
// atendida bem antes do seu tempo limite. Quanto antes, mede o benchmark.
void TesteRespostasDaPonte::chamadaAtendidaComAPonteSobCarga()
{
    QFETCH(bool, corposAContaGotas);
    PonteEmTeste ponte;
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    const int quantas = corposAContaGotas ? 3 : 64;
    for (int i = 0; i < quantas; ++i) {
        conexoes.push_back(std::make_unique<QTcpSocket>());
        QVERIFY(conecta(*conexoes.back(), ponte.servico.porta()));
        if (corposAContaGotas) {
            const QByteArray declarado = EquipamentoNoTerminal::mensagem("ConsultarSAT", QByteArray(20 * MiB, 'x'));
            // O cabeçalho e o primeiro byte do corpo.
            conexoes.back()->write(declarado.left(declarado.size() - int(20 * MiB) + 1));
        } else {
            QByteArray pedidos;
            for (int p = 0; p < 100; ++p)
                pedidos += pedido("ConsultarSAT", 10000 + i * 100 + p).serialize();
            conexoes.back()->write(pedidos);
        }
        QVERIFY(conexoes.back()->waitForBytesWritten(prazoDaChamadaMs));
    }
    // Os pedidos já chegam ao equipamento (os corpos já foram declarados acima).
    QTRY_VERIFY_WITH_TIMEOUT(corposAContaGotas || ponte.equipamento.pedidosRecebidos() > 10, prazoDaChamadaMs);

    const int limiteDaChamadaMs = 60000;
    ServicoEmTeste::defineTempoLimite(limiteDaChamadaMs);
    std::atomic<bool> respondida{false};
    QByteArray resposta;
    QElapsedTimer espera;
    espera.start();
    std::thread chamada([&] {
        resposta = consulta(50);
        respondida = true;
    });
    // Um byte a cada 5 s nos corpos; os pedidos em laço seguem sem ler as respostas.
    QElapsedTimer gota;
    gota.start();
    while (!respondida) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (corposAContaGotas && gota.hasExpired(5000)) {
            for (auto &conexao : conexoes)
                conexao->write("x");
            gota.restart();
        }
    }
    chamada.join();
    QCOMPARE(resposta, respostaDe(50));
    QVERIFY2(espera.elapsed() < limiteDaChamadaMs / 2, qPrintable(QString::number(espera.elapsed())));
}

void TesteRespostasDaPonte::pedidoTravadoLiberaALinha_data()
{
    QTest::addColumn<bool>("bytesSoltos");
    QTest::newRow("equipamento calado") << false;
    QTest::newRow("equipamento mandando bytes soltos") << true;
}

// Um ConsultarSAT que o equipamento nunca responde, com quem pediu ainda conectado, libera a
// linha no prazo da função; bytes fora de mensagem não contam como resposta chegando.
void TesteRespostasDaPonte::pedidoTravadoLiberaALinha()
{
    QFETCH(bool, bytesSoltos);
    PonteEmTeste ponte;
    ponte.escreveIni("[SERIAL]\nPrazoComum=2\n");
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    ponte.equipamento.defineResposta([](const pbs::Message &p) {
        return EquipamentoNoTerminal::sessaoDoPedido(p) == 80 ? QByteArray() : EquipamentoNoTerminal::respostaPadrao(p);
    });
    const int pedidosNoInicio = ponte.equipamento.pedidosRecebidos();
    QTcpSocket esperando;
    QVERIFY(conecta(esperando, ponte.servico.porta()));
    esperando.write(pedido("ConsultarSAT", 80).serialize());
    QTRY_COMPARE_WITH_TIMEOUT(ponte.equipamento.pedidosRecebidos(), pedidosNoInicio + 1, prazoDaChamadaMs);
    const QDeadlineTimer prazo(prazoDaChamadaMs);
    while (esperando.state() == QAbstractSocket::ConnectedState && !prazo.hasExpired()) {
        if (bytesSoltos)
            ponte.equipamento.envia(QByteArray("\0lixo sm\r\n", 10));
        esperando.waitForDisconnected(200);
    }
    QCOMPARE(esperando.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(esperando.readAll(), QByteArray());
    QTRY_VERIFY(ponte.servico.log().contains(QStringLiteral("Equipamento sem mandar nada há 2 s com o pedido ConsultarSAT esperando")));
    ServicoEmTeste::defineTempoLimite(prazoDaChamadaMs);
    QCOMPARE(consulta(81), respostaDe(81));
}
