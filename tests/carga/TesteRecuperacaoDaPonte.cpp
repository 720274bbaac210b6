#include "TesteRecuperacaoDaPonte.h"

#include "ExportacoesDoDriver.h"
#include "PonteEmTeste.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// Depois que o equipamento volta a poder ser usado, o pedido seguinte é atendido neste prazo: na
// hora, salvo numa máquina ocupada; abaixo do prazo de silêncio padrão (30 s), para que um enlace
// que só voltasse por ele não passe.
constexpr int prazoDeVoltaMs = 20000;

// Troca para onde o link aponta de uma vez só, como o sistema faz ao replugar o equipamento.
bool apontaLink(const QString &link, const QString &destino)
{
    const QString novo = link + QStringLiteral(".novo");
    QFile::remove(novo);
    return QFile::link(destino, novo) && ::rename(qPrintable(novo), qPrintable(link)) == 0;
}

QByteArray consulta(int sessao)
{
    return QByteArray(ConsultarSAT(sessao));
}

QByteArray respostaEsperada(int sessao)
{
    return EquipamentoNoTerminal::eco(sessao) + "|08000|SAT em operação||";
}

} // namespace

void TesteRecuperacaoDaPonte::cleanup()
{
    ServicoEmTeste::defineTempoLimite(15000);
}

// O caminho da porta continua existindo, mas aponta para algo que não abre como porta serial
// (outro programa a tomou, o sistema a trocou): a reabertura antes do pedido falha. É perda do
// enlace; quando a porta volta, os pedidos voltam a passar.
void TesteRecuperacaoDaPonte::reaberturaQueFalhaEhPerdaDoEnlace()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("equipamento"));
    const QString comum = dir.filePath(QStringLiteral("arquivo-comum"));
    QVERIFY(QFile(comum).open(QIODevice::WriteOnly));
    PonteEmTeste ponte(link);
    QVERIFY(apontaLink(link, ponte.equipamento.porta()));
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));

    QVERIFY(apontaLink(link, comum));
    ServicoEmTeste::defineTempoLimite(1000);
    QCOMPARE(consulta(41), QByteArray());
    QTRY_VERIFY_WITH_TIMEOUT(ponte.servico.log().contains(QStringLiteral("Falha reabrindo serial: ") + link), 30000);

    QVERIFY(apontaLink(link, ponte.equipamento.porta()));
    QVERIFY2(ponte.servico.esperaAtender(prazoDeVoltaMs), qPrintable(ponte.servico.log()));
    QCOMPARE(consulta(42), respostaEsperada(42));
}

// Sem onde gravar as configurações do usuário, o identificador do PC vale só enquanto o serviço
// roda, mas vale: todo pedido leva o mesmo "IDCC" de 20 algarismos, e o log diz que não foi guardado.
void TesteRecuperacaoDaPonte::identificadorSemOndeGuardar()
{
    QTemporaryDir dir;
    const QString bloqueio = dir.filePath(QStringLiteral("arquivo"));
    QVERIFY(QFile(bloqueio).open(QIODevice::WriteOnly));
    PonteEmTeste ponte;
    // Um arquivo comum no caminho das configurações: nem o root cria diretório ali.
    ponte.servico.defineAmbiente(QStringLiteral("XDG_CONFIG_HOME"), bloqueio + QStringLiteral("/config"));
    ponte.equipamento.defineResposta([](const pbs::Message &pedido) {
        return EquipamentoNoTerminal::mensagem(
            pedido.code(), EquipamentoNoTerminal::eco(EquipamentoNoTerminal::sessaoDoPedido(pedido)) + "|08000|"
                               + pedido.header("IDCC") + "||");
    });
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));

    const QByteArray primeiro = consulta(51).split('|').value(2);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{20}$")).match(QString::fromLatin1(primeiro)).hasMatch(),
             primeiro.constData());
    QCOMPARE(consulta(52).split('|').value(2), primeiro);
    QVERIFY(ponte.servico.log().contains(QStringLiteral("ERRO [IdentificadorDoPc] Identificador do PC não pôde ser guardado")));
}

// Um equipamento que manda a resposta aos poucos, por mais tempo que o prazo de silêncio, não é
// mudo: o silêncio conta do último byte. Um que para de responder com a porta ainda presente é
// notado depois do prazo, e o enlace reinicia como depois de uma queda.
void TesteRecuperacaoDaPonte::equipamentoMudoReiniciaOEnlace()
{
    PonteEmTeste ponte;
    ponte.escreveIni("[SERIAL]\nPrazoDeSilencio=3\nPrazoComum=6\n");
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    const QString silencio = QStringLiteral("Equipamento sem mandar nada há 3 s");

    EquipamentoNoTerminal *equipamento = &ponte.equipamento;
    equipamento->defineResposta([equipamento](const pbs::Message &pedido) {
        const QByteArray resposta = EquipamentoNoTerminal::respostaPadrao(pedido);
        const int pedacos = 7;
        for (int i = 0; i < pedacos; ++i) {
            equipamento->envia(resposta.mid(i * resposta.size() / pedacos,
                                            (i + 1) * resposta.size() / pedacos - i * resposta.size() / pedacos));
            // O ritmo de um equipamento lento: 3,6 s ao todo, nunca 3 s sem nada. A folga entre
            // um pedaço e o prazo é a de uma thread atrasada numa máquina ocupada.
            if (i + 1 < pedacos)
                QThread::msleep(600);
        }
        return QByteArray();
    });
    ServicoEmTeste::defineTempoLimite(15000);
    QCOMPARE(consulta(61), respostaEsperada(61));
    QVERIFY(!ponte.servico.log().contains(silencio));

    equipamento->defineResposta([](const pbs::Message &) { return QByteArray(); });
    ServicoEmTeste::defineTempoLimite(1000);
    QCOMPARE(consulta(62), QByteArray());
    QTRY_VERIFY_WITH_TIMEOUT(ponte.servico.log().contains(silencio), 30000);

    equipamento->defineResposta(&EquipamentoNoTerminal::respostaPadrao);
    QVERIFY2(ponte.servico.esperaAtender(prazoDeVoltaMs), qPrintable(ponte.servico.log()));
}

void TesteRecuperacaoDaPonte::pedidoSemEquipamentoVaiAoLog()
{
    QTemporaryDir dir;
    PonteEmTeste ponte(dir.filePath(QStringLiteral("sem-equipamento")));
    QVERIFY(ponte.servico.iniciaProcesso());
    ServicoEmTeste::defineTempoLimite(300);
    QTRY_VERIFY_WITH_TIMEOUT(consulta(71).isEmpty()
                                 && ponte.servico.log().contains(QStringLiteral(
                                     "ERRO [TradutorCSE] Pedido ConsultarSAT descartado: equipamento não conectado")),
                             30000);
}

// O equipamento manda uma mensagem antes de qualquer pedido: nenhuma conexão aberta a recebe.
void TesteRecuperacaoDaPonte::respostaSemPedidoNaoVaiANinguem()
{
    PonteEmTeste ponte;
    QVERIFY(ponte.servico.iniciaProcesso());
    // O serviço pode ainda não escutar: cada tentativa com um socket novo.
    std::unique_ptr<QTcpSocket> conexao;
    QTRY_VERIFY_WITH_TIMEOUT((conexao = std::make_unique<QTcpSocket>(),
                              conexao->connectToHost(QHostAddress::LocalHost, ponte.servico.porta()),
                              conexao->waitForConnected(1000)),
                             30000);
    QTcpSocket &cliente = *conexao;

    const QByteArray avulsa = EquipamentoNoTerminal::mensagem("ConsultarSAT", "000001|08000|avulsa||");
    const QString descartada = QStringLiteral("ERRO [TradutorCSE] Resposta ConsultarSAT sem pedido: descartada");
    // Repete até a porta abrir e a mensagem ser lida; o que chegar ao cliente é a falta.
    const QDeadlineTimer prazo(30000);
    while (!ponte.servico.log().contains(descartada) && !prazo.hasExpired()) {
        ponte.equipamento.envia(avulsa);
        QVERIFY2(!cliente.waitForReadyRead(300), cliente.readAll().constData());
    }
    QVERIFY(ponte.servico.log().contains(descartada));
    QVERIFY(!cliente.waitForReadyRead(300));
}

// Guardados os últimos 10 dias (peltra.ini): na partida somem os mais velhos; o resto fica.
void TesteRecuperacaoDaPonte::logsAntigosApagadosNaPartida()
{
    QTemporaryDir dir;
    PonteEmTeste ponte(dir.filePath(QStringLiteral("sem-equipamento")));
    ponte.escreveIni("[LOG]\nDiasGuardados=10\n");
    const QDate hoje = QDate::currentDate();
    const auto arquivo = [&](const QDate &dia) {
        return ponte.servico.diretorio() + dia.toString(QStringLiteral("'/peltra-'yyyyMMdd'.log'"));
    };
    const QString alheio = ponte.servico.diretorio() + QStringLiteral("/notas-20200101.log");
    for (const QString &caminho : {arquivo(QDate(2020, 1, 1)), arquivo(hoje.addDays(-10)), arquivo(hoje.addDays(-9)), alheio})
        QVERIFY(QFile(caminho).open(QIODevice::WriteOnly));

    QVERIFY(ponte.servico.iniciaProcesso());
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(arquivo(hoje.addDays(-10))), 30000);
    QVERIFY(!QFile::exists(arquivo(QDate(2020, 1, 1))));
    QVERIFY(QFile::exists(arquivo(hoje.addDays(-9))));
    QVERIFY(QFile::exists(alheio));
}
