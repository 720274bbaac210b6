#include "TesteClientesDaPonte.h"

#include "ArgumentosDaChamada.h"
#include "ExportacoesDoDriver.h"
#include "PonteEmTeste.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>

namespace {

QByteArray pedido(const QByteArray &codigo, qint64 sessao)
{
    return EquipamentoNoTerminal::mensagem(codigo, ArgumentosDaChamada::codifica({QByteArray::number(sessao)}));
}

} // namespace

void TesteClientesDaPonte::cleanup()
{
    ServicoEmTeste::defineTempoLimite(5000);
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
    QTRY_VERIFY(ponte.equipamento.pedidosRecebidos() > pedidosNoInicio + 5);

    // Prazo folgado para a máquina carregada, e ainda assim muito menor que a rajada.
    ServicoEmTeste::defineTempoLimite(10000);
    QElapsedTimer espera;
    espera.start();
    QCOMPARE(QByteArray(ConsultarSAT(7)), EquipamentoNoTerminal::eco(7) + "|08000|SAT em operação||");
    qInfo("chamada atendida em %lld ms durante a rajada", espera.elapsed());
    QVERIFY(ponte.equipamento.pedidosRecebidos() < pedidosNoInicio + 700);
}
