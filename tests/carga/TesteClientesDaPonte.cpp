#include "TesteClientesDaPonte.h"

#include "ArgumentosDaChamada.h"
#include "ClienteQueInunda.h"
#include "ExportacoesDoDriver.h"
#include "MedidasDoProcesso.h"
#include "PonteEmTeste.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtTest>

namespace {

QByteArray pedido(const QByteArray &codigo, qint64 sessao)
{
    return EquipamentoNoTerminal::mensagem(codigo, ArgumentosDaChamada::codifica({QByteArray::number(sessao)}));
}

constexpr qint64 MiB = 1024 * 1024;

QByteArray pedidoDoMaiorTamanho()
{
    return EquipamentoNoTerminal::mensagem("ConsultarSAT", QByteArray(20 * MiB, 'x'));
}

} // namespace

void TesteClientesDaPonte::cleanup()
{
    ServicoEmTeste::defineTempoLimite(15000);
}

// Um cliente manda 700 pedidos pequenos de uma vez (70 s de equipamento, com a pausa de 100 ms
// depois de cada escrita); uma chamada de outro cliente, feita no meio, espera a vez dela numa
// rodada (um pedido do outro cliente), não a rajada inteira.
void TesteClientesDaPonte::rajadaDeUmClienteNaoFazOutroEsperar()
{
    PonteEmTeste ponte;
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    QByteArray rajada;
    for (int i = 0; i < 700; ++i)
        rajada += pedido("ConsultarSAT", 100000 + i);
    const int pedidosNoInicio = ponte.equipamento.pedidosRecebidos();
    QTcpSocket inundador;
    inundador.connectToHost(QHostAddress::LocalHost, ponte.servico.porta());
    QVERIFY(inundador.waitForConnected(5000));
    inundador.write(rajada);
    QVERIFY(inundador.waitForBytesWritten(5000));
    QTRY_VERIFY_WITH_TIMEOUT(ponte.equipamento.pedidosRecebidos() > pedidosNoInicio + 5, 30000);

    // Prazo folgado para a máquina carregada, e ainda assim muito menor que a rajada (70 s).
    ServicoEmTeste::defineTempoLimite(30000);
    QElapsedTimer espera;
    espera.start();
    QCOMPARE(QByteArray(ConsultarSAT(7)), EquipamentoNoTerminal::eco(7) + "|08000|SAT em operação||");
    qInfo("chamada atendida em %lld ms durante a rajada", espera.elapsed());
    QVERIFY(ponte.equipamento.pedidosRecebidos() < pedidosNoInicio + 700);
}

// Um cliente manda 60 pedidos de 20 MiB (o maior corpo aceito) sem ler nada. A ponte guarda só
// alguns de cada vez e deixa o resto no cliente, que fica parado no envio; a memória dela fica
// limitada durante a inundação e volta perto da ociosa quando o cliente desiste. Uma chamada de
// outro cliente, no meio, é atendida.
void TesteClientesDaPonte::inundacaoDePedidosGrandesNaoEncheAMemoria()
{
    PonteEmTeste ponte;
    ponte.equipamento.defineResposta(&EquipamentoNoTerminal::respostaCurta);
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    const qint64 pid = ponte.servico.pid();
    const qint64 ociosaKiB = MedidasDoProcesso::memoriaResidenteKiB(pid);

    const int pedidosNoInicio = ponte.equipamento.pedidosRecebidos();
    ClienteQueInunda inundador(ponte.servico.porta(), pedidoDoMaiorTamanho(), 60);
    qint64 maiorKiB = 0;
    const auto amostra = [&] { maiorKiB = qMax(maiorKiB, MedidasDoProcesso::memoriaResidenteKiB(pid)); };
    // Alguns pedidos grandes já passaram pela ponte: as filas dela estão cheias.
    for (QElapsedTimer prazo; !prazo.isValid() || !prazo.hasExpired(120000); QTest::qWait(20)) {
        if (!prazo.isValid())
            prazo.start();
        amostra();
        if (ponte.equipamento.pedidosRecebidos() >= pedidosNoInicio + 4)
            break;
    }
    QVERIFY(ponte.equipamento.pedidosRecebidos() >= pedidosNoInicio + 4);

    ServicoEmTeste::defineTempoLimite(60000);
    QElapsedTimer espera;
    espera.start();
    QCOMPARE(QByteArray(ConsultarSAT(7)), EquipamentoNoTerminal::eco(7) + "|08000|SAT em operação||");
    qInfo("chamada atendida em %lld ms durante a inundação", espera.elapsed());
    amostra();
    // O resto da inundação segue no cliente, não na ponte.
    QVERIFY(!inundador.terminou());
    QVERIFY(inundador.bytesEnviados() < inundador.bytesNoTotal() / 2);
    qInfo("memória da ponte: %lld KiB ociosa, no máximo %lld KiB durante a inundação", ociosaKiB, maiorKiB);
    inundador.para();
    QTRY_VERIFY_WITH_TIMEOUT(inundador.terminou(), 30000);
#if defined(__SANITIZE_ADDRESS__)
    // O alocador do AddressSanitizer guarda o que foi liberado (quarentena): a memória residente
    // não diz nada do que a ponte segura.
    QSKIP("memória residente não se mede com AddressSanitizer");
#endif
    QVERIFY2(maiorKiB <= 128 * 1024, qPrintable(QString::number(maiorKiB)));
    QTRY_VERIFY_WITH_TIMEOUT(MedidasDoProcesso::memoriaResidenteKiB(pid) <= ociosaKiB + 16 * 1024, 60000);
    qInfo("memória da ponte depois da inundação: %lld KiB", MedidasDoProcesso::memoriaResidenteKiB(pid));
}

// Com o prazo de 3 s para cada pedido chegar inteiro e um equipamento que leva 2 s em cada pedido
// grande, a conexão que inunda passa mais que isso sem ser lida, esperando a fila andar: não é
// fechada por isso (o prazo conta só enquanto o pedido chega).
void TesteClientesDaPonte::conexaoSegurandoAVezNaoEhSemAtividade()
{
    PonteEmTeste ponte;
    ponte.servico.defineParametro(QStringLiteral("TCP"), QStringLiteral("SegundosPorPedido"), 3);
    ponte.equipamento.defineResposta([](const pbs::Message &pedido) {
        if (pedido.content().size() > MiB)
            QThread::msleep(2000);
        return EquipamentoNoTerminal::respostaCurta(pedido);
    });
    QVERIFY2(ponte.servico.inicia(), qPrintable(ponte.servico.diagnostico()));
    const int pedidosNoInicio = ponte.equipamento.pedidosRecebidos();
    ClienteQueInunda inundador(ponte.servico.porta(), pedidoDoMaiorTamanho(), 60);
    QTRY_VERIFY_WITH_TIMEOUT(ponte.equipamento.pedidosRecebidos() >= pedidosNoInicio + 3, 60000);
    QVERIFY(!inundador.terminou());
    QVERIFY(!ponte.servico.log().contains(QStringLiteral("sem completar o pedido")));
}
