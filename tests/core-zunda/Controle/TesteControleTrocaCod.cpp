/*
 * Tests ControleTrocaCod through m_troca.consulta. The request carries the code type, the current
 * code and the new code with its confirmation, and AmbienteDeControle's fake library records the
 * call. Beyond the steps, the tests check what CodigoGuardado keeps in the configuration
 * afterwards. They also check the pair that leParDoUsuario gives the window's pages.
 */
#include "TesteControleTrocaCod.h"

#include "AmbienteDeControle.h"
#include "CodigoGuardado.h"
#include "PedidosDasTelas.h"

#include <QtTest>

namespace {

IC_param pedidoValido()
{
    // The current code "xyZ" is much shorter than eight characters, yet it is sent without a
    // length failure; only the new code "Novo5678" fails when too short.
    return PedidosDasTelas::trocaDeCodigo("2 - Codigo Ativação de Emergência", "xyZ", "Novo5678");
}

} // namespace

void TesteControleTrocaCod::trocaComOCodigoAtualComoVeio()
{
    AmbienteDeControle ambiente;
    CodigoGuardado::grava(&ambiente.configuracao, "Velho1234", "Velho1234");
    ambiente.biblioteca.responde("TrocarCodigoDeAtivacao", "000011|18000|Código de ativação alterado com sucesso||");

    const auto desfecho = m_troca.consulta(pedidoValido());

    QCOMPARE(desfecho.passos, (QVector<int>{1, 2, 5}));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Código de ativação alterado com sucesso"));
    // The call carries the current code, then the option taken from the first word of tipoCodigo,
    // then the new code twice.
    QCOMPARE(ambiente.biblioteca.ultimaChamada().mid(2), (QStringList{"xyZ", "2", "Novo5678", "Novo5678"}));
    // Aceita a troca, o código guardado passa a ser o novo.
    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QString("Novo5678"));
    QCOMPARE(CodigoGuardado::leConfirmacao(&ambiente.configuracao), QString("Novo5678"));
    // E o par que as páginas da janela leem, para não oferecerem o código que o equipamento já trocou.
    QCOMPARE(CodigoGuardado::leParDoUsuario(), QString("Novo5678|Novo5678"));
    QVERIFY(!ambiente.logContem("xyZ"));
    QVERIFY(!ambiente.logContem("Novo5678"));
}

// Recusada a troca, fica o código antigo; sem código guardado, a troca aceita não guarda um.
void TesteControleTrocaCod::recusadaGuardaOCodigoAntigo()
{
    {
        AmbienteDeControle ambiente;
        CodigoGuardado::grava(&ambiente.configuracao, "Velho1234", "Velho1234");
        // Return 18001 instead of 18000 leaves the stored code untouched.
        ambiente.biblioteca.responde("TrocarCodigoDeAtivacao", "000012|18001|Código de ativação inválido||");
        m_troca.consulta(pedidoValido());
        QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QString("Velho1234"));
    }
    AmbienteDeControle semCodigo;
    semCodigo.biblioteca.responde("TrocarCodigoDeAtivacao", "000013|18000|Código de ativação alterado com sucesso||");
    // This second environment stores no code, so even an accepted change leaves both the stored
    // code and the user pair empty.
    m_troca.consulta(pedidoValido());
    QCOMPARE(CodigoGuardado::le(&semCodigo.configuracao), QString());
    QCOMPARE(CodigoGuardado::leParDoUsuario(), QString());
}

void TesteControleTrocaCod::opcaoDaPrimeiraPalavra_data()
{
    QTest::addColumn<QString>("tipoCodigo");
    QTest::addColumn<QString>("opcao");
    // The option is the leading number of tipoCodigo, and text without a number there gives "0".
    QTest::newRow("ativação") << "1 - Codigo Ativação" << "1";
    QTest::newRow("só o número") << "2" << "2";
    QTest::newRow("sem número") << "Codigo Ativação" << "0";
}

void TesteControleTrocaCod::opcaoDaPrimeiraPalavra()
{
    QFETCH(QString, tipoCodigo);
    QFETCH(QString, opcao);
    AmbienteDeControle ambiente;
    IC_param pedido = pedidoValido();
    pedido["tipoCodigo"] = tipoCodigo;
    // No answer is scripted here; only position 3 of the recorded call is checked.
    m_troca.consulta(pedido);
    QCOMPARE(ambiente.biblioteca.ultimaChamada().value(3), opcao);
}

void TesteControleTrocaCod::falhasAntesDoDriver_data()
{
    QTest::addColumn<IC_param>("mudancas");
    QTest::addColumn<QVector<int>>("passos");

    // A missing current code fails with -5. "Novo567", one character shorter than the accepted
    // "Novo5678", fails with -4. A confirmation differing only in case fails with -3.
    QTest::newRow("sem código atual") << IC_param{{"codigoAtual", QVariant()}} << QVector<int>{1, -5};
    QTest::newRow("novo curto") << IC_param{{"codigo", "Novo567"}} << QVector<int>{1, -4};
    QTest::newRow("confirmação diferente") << IC_param{{"confCod", "novo5678"}} << QVector<int>{1, -3};
}

void TesteControleTrocaCod::falhasAntesDoDriver()
{
    QFETCH(IC_param, mudancas);
    QFETCH(QVector<int>, passos);
    AmbienteDeControle ambiente;
    ambiente.confereFalhaAntesDoDriver(
        [&] { return m_troca.consulta(PedidosDasTelas::alterado(pedidoValido(), mudancas)); }, passos);
}
