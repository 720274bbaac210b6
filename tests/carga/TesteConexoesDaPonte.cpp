#include "TesteConexoesDaPonte.h"

#include "ExportacoesDoDriver.h"
#include "MedidasDoProcesso.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <vector>

using MedidasDoProcesso::descritoresAbertos;

namespace {

constexpr int maximoDeConexoes = 64;
// Prazo para um pedido chegar inteiro: curto para o teste.
constexpr int segundosPorPedido = 4;

int linhasCom(const QStringList &linhas, const QString &texto)
{
    return int(std::count_if(linhas.cbegin(), linhas.cend(), [&](const QString &l) { return l.contains(texto); }));
}

} // namespace

void TesteConexoesDaPonte::initTestCase()
{
    m_equipamento = std::make_unique<EquipamentoNoTerminal>();
    m_receptorDeStatus = std::make_unique<ReceptorQueNaoLe>();
    m_servico = std::make_unique<ServicoEmTeste>(m_equipamento->porta(), m_receptorDeStatus->serverPort());
    m_servico->defineParametro(QStringLiteral("TCP"), QStringLiteral("SegundosPorPedido"), segundosPorPedido);
    QVERIFY2(m_servico->inicia(), qPrintable(m_servico->diagnostico()));
}

void TesteConexoesDaPonte::cleanupTestCase()
{
    QCOMPARE(m_servico->termina(), 0);
}

// Mil conexões abertas ao mesmo tempo, que não mandam nada ou param no meio de uma mensagem: a
// ponte segura no máximo o limite delas, cada nova tomando a vaga da mais antiga (uma linha de log
// pela rajada); as que param no meio do pedido, fecha no prazo do pedido. Uma chamada é atendida
// mesmo com todas as vagas tomadas, e cada conexão fechada devolve o seu descritor.
void TesteConexoesDaPonte::milConexoesOciosas()
{
    const qint64 pid = m_servico->pid();
    const int descritoresNoInicio = descritoresAbertos(pid);
    const QByteArray meiaMensagem = "smx\r\nversion:1.0\r\ncode:ConsultarSAT\r\ncontent-size:40\r\n\r\nmetade";

    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    for (int i = 0; i < 1000; ++i) {
        conexoes.push_back(std::make_unique<QTcpSocket>());
        // Uma de cada vez: a fila do listen nunca transborda, e cada uma chega à ponte.
        conexoes.back()->connectToHost(QHostAddress::LocalHost, m_servico->porta());
        conexoes.back()->waitForConnected(5000);
        if (i % 2)
            conexoes.back()->write(meiaMensagem);
    }
    const auto quantasEm = [&](QAbstractSocket::SocketState estado) {
        return std::count_if(conexoes.cbegin(), conexoes.cend(), [&](const auto &c) { return c->state() == estado; });
    };
    const auto abertas = [&] { return quantasEm(QAbstractSocket::ConnectedState); };
    const auto fechadas = [&] { return quantasEm(QAbstractSocket::UnconnectedState); };
    QTRY_VERIFY_WITH_TIMEOUT(abertas() + fechadas() == 1000 && abertas() <= maximoDeConexoes, 60000);
    QVERIFY(abertas() > 0);
    QVERIFY2(descritoresAbertos(pid) <= descritoresNoInicio + maximoDeConexoes,
             qPrintable(QString::number(descritoresAbertos(pid))));
    // As que pararam no meio da mensagem fecham no prazo do pedido.
    const auto meiasAbertas = [&] {
        int quantas = 0;
        for (size_t i = 1; i < conexoes.size(); i += 2)
            quantas += conexoes[i]->state() == QAbstractSocket::ConnectedState;
        return quantas;
    };
    QTRY_VERIFY_WITH_TIMEOUT(meiasAbertas() == 0, (segundosPorPedido + 60) * 1000);
    const QStringList log = m_servico->log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(linhasCom(log, QStringLiteral("Limite de %1 conexões simultâneas atingido").arg(maximoDeConexoes)) >= 1);
    QVERIFY(linhasCom(log, QStringLiteral("sem completar o pedido em %1 s: fechada.").arg(segundosPorPedido)) > 0);

    const qint64 sessao = 4242;
    QCOMPARE(QByteArray(ConsultarSAT(int(sessao))), EquipamentoNoTerminal::eco(sessao) + "|08000|SAT em operação||");
    conexoes.clear();
    QTRY_VERIFY_WITH_TIMEOUT(descritoresAbertos(pid) <= descritoresNoInicio, 30000);
}

// No limite de descritores do processo o accept falha, e o servidor de sockets pode parar de
// aceitar de vez. A ponte tenta de novo depois de uma pausa: com descritores de volta, atende.
void TesteConexoesDaPonte::semDescritorLivreVoltaAAceitar()
{
    const qint64 pid = m_servico->pid();
    const auto limiteDeDescritores = [pid](const QString &limite) {
        return QProcess::execute(QStringLiteral("prlimit"),
                                 {QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--nofile=") + limite})
               == 0;
    };
    const auto emUso = [pid](int descritor) {
        return QFileInfo::exists(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(descritor));
    };
    QProcess consulta;
    consulta.start(QStringLiteral("prlimit"), {QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--nofile"),
                                               QStringLiteral("--raw"), QStringLiteral("--noheadings"),
                                               QStringLiteral("--output=SOFT")});
    QVERIFY(consulta.waitForFinished());
    const QString limiteOriginal = QString::fromLatin1(consulta.readAllStandardOutput()).trimmed();
    QVERIFY2(!limiteOriginal.isEmpty(), qPrintable(consulta.readAllStandardError()));
    // O limite vale para o número do descritor: cabem só mais dois, e os seguintes ficam na fila.
    int livre = 0;
    while (emUso(livre))
        ++livre;
    QVERIFY(limiteDeDescritores(QStringLiteral("%1:").arg(livre + 2)));

    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    for (int i = 0; i < 10; ++i) {
        conexoes.push_back(std::make_unique<QTcpSocket>());
        conexoes.back()->connectToHost(QHostAddress::LocalHost, m_servico->porta());
        conexoes.back()->waitForConnected(5000);
    }
    // Os dois últimos números tomados: o accept seguinte, logo atrás, falhou.
    QTRY_VERIFY_WITH_TIMEOUT(emUso(livre) && emUso(livre + 1), 30000);
    conexoes.clear();
    QVERIFY(limiteDeDescritores(limiteOriginal + QLatin1Char(':')));

    const qint64 sessao = 4343;
    QTRY_COMPARE_WITH_TIMEOUT(QByteArray(ConsultarSAT(int(sessao))),
                              EquipamentoNoTerminal::eco(sessao) + "|08000|SAT em operação||", 60000);
}
