#include "TesteServico.h"

#include "EscutaDoSystemd.h"
#include "Message.h"
#include "ProcessoDoProjeto.h"
#include "PseudoTerminal.h"
#include "ServicoEmTeste.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

QByteArray pedido(const QByteArray &codigo, const QByteArray &corpo)
{
    pbs::Message mensagem;
    mensagem.setCode(codigo);
    mensagem.setSource("IA.TESTE");
    mensagem.setHeader("drs-version", "01.02.03");
    mensagem.setContent(corpo);
    return mensagem.serialize();
}

// Lê do pseudo-terminal até completar uma mensagem.
bool leMensagem(PseudoTerminal &terminal, pbs::Message *mensagem, int prazoMs)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < prazoMs) {
        const QByteArray bytes = terminal.le(1, int(prazoMs - relogio.elapsed()));
        if (bytes.isEmpty())
            return false;
        if (mensagem->parse(bytes.constData(), bytes.size()) == pbs::Message::MessageReady)
            return true;
    }
    return false;
}

bool leMensagem(QTcpSocket &socket, pbs::Message *mensagem, int prazoMs)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < prazoMs) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(prazoMs - relogio.elapsed())))
            return false;
        const QByteArray bytes = socket.readAll();
        int consumidos = 0;
        while (consumidos < bytes.size()) {
            int agora = 0;
            if (mensagem->parse(bytes.constData() + consumidos, bytes.size() - consumidos, &agora)
                == pbs::Message::MessageReady)
                return true;
            consumidos += agora;
        }
    }
    return false;
}

// O serviço acabou de nascer: tenta até ele escutar.
bool conecta(QTcpSocket &cliente, quint16 porta)
{
    // Com sanitizers e a máquina ocupada, a partida leva vários segundos.
    const QDeadlineTimer prazo(60000);
    while (!prazo.hasExpired()) {
        cliente.connectToHost(QHostAddress::LocalHost, porta);
        if (cliente.waitForConnected(1000))
            return true;
        cliente.abort();
        QTest::qWait(100);
    }
    return false;
}

// Repete o pedido até o equipamento recebê-lo: enquanto a serial não abre, os pedidos se perdem
// e a ponte fecha a conexão (a tentativa seguinte vai numa nova).
bool pedidoChega(QTcpSocket &cliente, quint16 porta, PseudoTerminal &terminal, const QByteArray &codigo,
                 pbs::Message *recebido)
{
    const QDeadlineTimer prazo(60000);
    while (!prazo.hasExpired()) {
        if (cliente.state() != QAbstractSocket::ConnectedState && !conecta(cliente, porta))
            return false;
        cliente.write(pedido(codigo, "1:7,"));
        cliente.flush();
        *recebido = pbs::Message();
        if (leMensagem(terminal, recebido, 500))
            return true;
    }
    return false;
}

} // namespace

void TesteServico::linhaDeComando_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("ajuda") << QStringList{"--help"} << 0 << "--serial-port";
    QTest::newRow("opção desconhecida") << QStringList{"--porta", "1"} << 2 << "opção desconhecida: --porta";
    QTest::newRow("porta fora da faixa") << QStringList{"--tcp-port", "70000"} << 2 << "porta inválida";
    QTest::newRow("porta não numérica") << QStringList{"--status-port", "abc"} << 2 << "porta inválida";
    QTest::newRow("valor faltando") << QStringList{"--dir"} << 2 << "precisa de um valor";
}

void TesteServico::linhaDeComando()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);

    ProcessoDoProjeto servico(QStringLiteral("zuraduvuduz"));
    QVERIFY(servico.inicia(argumentos));
    QVERIFY(servico.processo().waitForFinished(30000));
    QCOMPARE(servico.processo().exitCode(), codigo);
    QVERIFY2((servico.saidaPadrao() + servico.saidaDeErro()).contains(mensagem), qPrintable(servico.saidaDeErro()));
}

void TesteServico::pedidoVaiAoEquipamentoERespostaVolta()
{
    ServicoEmTeste servico;
    PseudoTerminal terminal;
    QVERIFY(QFile::link(terminal.caminhoEscravo(), servico.portaSerial()));
    QVERIFY(servico.iniciaProcesso());

    QTcpSocket cliente;
    QVERIFY(conecta(cliente, servico.porta()));

    pbs::Message noEquipamento;
    QVERIFY(pedidoChega(cliente, servico.porta(), terminal, "ConsultarSAT", &noEquipamento));
    QCOMPARE(noEquipamento.code(), QByteArray("ConsultarSAT"));
    QCOMPARE(noEquipamento.source(), QByteArray("4"));
    QVERIFY2(QRegularExpression("^\\d{20}$").match(QString::fromLatin1(noEquipamento.header("IDCC"))).hasMatch(),
             noEquipamento.header("IDCC").constData());
    QCOMPARE(noEquipamento.content(), QByteArray("1:7,"));

    pbs::Message resposta;
    resposta.setCode("ConsultarSAT");
    resposta.setSource("SAT");
    resposta.setContent("000007|08000|SAT em operação||");
    QVERIFY(terminal.escreve(resposta.serialize()));

    pbs::Message noCliente;
    QVERIFY(leMensagem(cliente, &noCliente, 30000));
    QCOMPARE(noCliente.code(), QByteArray("ConsultarSAT"));
    QCOMPARE(noCliente.source(), QByteArray("4"));
    QCOMPARE(noCliente.content(), resposta.content());

    // Só erros e acima vão ao arquivo do serviço.
    QCOMPARE(servico.termina(), 0);
    const QStringList linhas = servico.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!linhas.isEmpty());
    const QRegularExpression formato("^\\d+ \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (ERRO|GRAV|FATL|\\?\\?\\?\\?) \\[");
    for (const QString &linha : linhas)
        QVERIFY2(formato.match(linha).hasMatch(), qPrintable(linha));
}

void TesteServico::quedaEVoltaDoEquipamento()
{
    ServicoEmTeste servico;
    auto terminal = std::make_unique<PseudoTerminal>();
    QVERIFY(QFile::link(terminal->caminhoEscravo(), servico.portaSerial()));
    QVERIFY(servico.iniciaProcesso());
    QTcpSocket cliente;
    QVERIFY(conecta(cliente, servico.porta()));

    pbs::Message recebido;
    QVERIFY(pedidoChega(cliente, servico.porta(), *terminal, "ConsultarSAT", &recebido));

    // O equipamento some, e com ele o caminho da porta, como o nó de um USB desligado. Só fechar o
    // pseudo-terminal não basta: o número dele, solto quando o serviço fecha a porta, pode ir na
    // hora para o terminal de outro processo, e o link voltaria a abrir.
    terminal.reset();
    QVERIFY(QFile::remove(servico.portaSerial()));
    // Prazo folgado: com sanitizers e a máquina ocupada, a verificação da porta e o ciclo de
    // abertura rodam com atraso de vários segundos.
    QTRY_VERIFY2_WITH_TIMEOUT(servico.log().contains("Falha abrindo serial: " + servico.portaSerial()), qPrintable(servico.log()), 60000);
    // Volta noutro pseudo-terminal, no mesmo link.
    terminal = std::make_unique<PseudoTerminal>();
    QVERIFY(QFile::link(terminal->caminhoEscravo(), servico.portaSerial()));

    QVERIFY(pedidoChega(cliente, servico.porta(), *terminal, "ConsultarStatusOperacional", &recebido));
    QCOMPARE(recebido.code(), QByteArray("ConsultarStatusOperacional"));
    QCOMPARE(servico.termina(), 0);
}

void TesteServico::relatoriosDeStatusCadaUmNumaConexao()
{
    ServicoEmTeste servico;
    QTcpServer receptor;
    QVERIFY(receptor.listen(QHostAddress::LocalHost, servico.portaDoStatus()));
    QList<QByteArray> relatorios;
    connect(&receptor, &QTcpServer::newConnection, &receptor, [&receptor, &relatorios] {
        while (QTcpSocket *socket = receptor.nextPendingConnection()) {
            const int indice = relatorios.size();
            relatorios << QByteArray();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, indice, &relatorios] { relatorios[indice] += socket->readAll(); });
        }
    });
    QVERIFY(servico.iniciaProcesso());

    // Um relatório a cada 10 s: o segundo chega 20 s depois da partida, bem mais numa máquina
    // ocupada. Conta só o que chegou inteiro (a conexão é aceita antes dos bytes dela).
    const auto codigoDoRelatorio = [&relatorios](int indice) {
        pbs::Message relatorio;
        const QByteArray bytes = relatorios.value(indice);
        return relatorio.parse(bytes.constData(), bytes.size()) == pbs::Message::MessageReady ? relatorio.code()
                                                                                              : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!codigoDoRelatorio(1).isEmpty(), 90000);
    QCOMPARE(codigoDoRelatorio(0), QByteArray("EnviarStatus"));
    QCOMPARE(codigoDoRelatorio(1), QByteArray("EnviarStatus"));
    QCOMPARE(servico.termina(), 0);
}

void TesteServico::estadosParaOSystemdEParadaPorSigterm()
{
    ServicoEmTeste servico;
    EscutaDoSystemd systemd;
    servico.defineAmbiente("NOTIFY_SOCKET", systemd.caminho());
    QVERIFY(servico.iniciaProcesso());
    QVERIFY(systemd.esperaAviso("READY=1"));

    QElapsedTimer parada;
    parada.start();
    servico.processo().processo().terminate();
    QVERIFY(systemd.esperaAviso("STOPPING=1"));
    QVERIFY(servico.processo().processo().waitForFinished(30000));
    QCOMPARE(servico.processo().processo().exitStatus(), QProcess::NormalExit);
    QCOMPARE(servico.processo().processo().exitCode(), 0);
    // O limite é o da unidade (TimeoutStopSec): depois dele o systemd mata o serviço. Parar leva
    // bem menos que isso mesmo com sanitizers numa máquina ocupada.
    QVERIFY2(parada.elapsed() < 10000, qPrintable(QString::number(parada.elapsed())));
}

void TesteServico::portaOcupadaNaoDerrubaOServico()
{
    ServicoEmTeste servico;
    QTcpServer ocupante;
    QVERIFY(ocupante.listen(QHostAddress::LocalHost, servico.porta()));
    PseudoTerminal terminal;
    QVERIFY(QFile::link(terminal.caminhoEscravo(), servico.portaSerial()));
    EscutaDoSystemd systemd;
    servico.defineAmbiente("NOTIFY_SOCKET", systemd.caminho());
    QVERIFY(servico.iniciaProcesso());
    QVERIFY(systemd.esperaAviso("READY=1"));

    const QString erro = QStringLiteral("ERRO [ServidorTCP_1] Erro em listen() porta %1").arg(servico.porta());
    QTRY_VERIFY_WITH_TIMEOUT(servico.log().contains(erro), 30000);
    QCOMPARE(servico.processo().processo().state(), QProcess::Running);
    QCOMPARE(servico.termina(), 0);
}
