/*
 * Tests ControleVinculacao through m_vinculacao.consulta, which returns a result holding the step
 * list and the returned values. Each test builds an AmbienteDeControle that scripts the library's
 * reply and exposes the last call, the INI values and the log. The tests check the steps, the
 * reply fields, the exact arguments passed to the library and the CNPJ saved in the INI. Rows that
 * fail validation expect a negative second step.
 */
#include "TesteControleVinculacao.h"

#include "AmbienteDeControle.h"
#include "PedidosDasTelas.h"

#include <QtTest>

namespace {

// Baseline request that every test starts from; the other tests change single keys of it to reach
// each failure.
IC_param pedidoValido()
{
    return PedidosDasTelas::vinculacao("abcd1234", "11.222.333/0001-81", "16.716.114/0001-72", "QVNTSU5B");
}

} // namespace

void TesteControleVinculacao::enviaOsDoisCnpjsComODesenvolvedorPrimeiro()
{
    AmbienteDeControle ambiente;
    ambiente.biblioteca.responde("AssociarAssinatura", "000007|13000|0000|Assinatura do AC registrada||");

    const auto desfecho = m_vinculacao.consulta(pedidoValido());

    // A call that reaches the library records step 1 and then step 5, with no negative step.
    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Assinatura do AC registrada"));
    const QStringList chamada = ambiente.biblioteca.ultimaChamada();
    // Skipping the function name and the numeric first argument: the code, then both CNPJs with
    // punctuation stripped, developer first ("16716114000172" followed by "11222333000181"), then
    // the signature.
    QCOMPARE(chamada.mid(2), (QStringList{"abcd1234", "1671611400017211222333000181", "QVNTSU5B"}));
    QCOMPARE(chamada.value(0), QString("AssociarAssinatura"));
    // The INI keeps the developer CNPJ as it was given, punctuation included.
    QCOMPARE(ambiente.ini("VINCULACAO", "CNPJ"), QString("16.716.114/0001-72"));
    // The code sent to the library must not reach the log.
    QVERIFY(!ambiente.logContem("abcd1234"));
}

void TesteControleVinculacao::falhasAntesDoDriver_data()
{
    // Each row lists keys to overwrite in the baseline request; a null QVariant stands for a
    // missing signature.
    QTest::addColumn<IC_param>("mudancas");
    QTest::addColumn<QVector<int>>("passos");

    // The negative step names the failed check: -6 establishment CNPJ, -7 developer CNPJ, -4 code
    // too short, -5 missing signature.
    QTest::newRow("estabelecimento errado") << IC_param{{"CNPJ", "11.222.333/0001-80"}} << QVector<int>{1, -6};
    QTest::newRow("desenvolvedor errado") << IC_param{{"cnpjDes", "16716114000171"}} << QVector<int>{1, -7};
    QTest::newRow("código curto") << IC_param{{"codigo", "abc"}} << QVector<int>{1, -4};
    QTest::newRow("sem assinatura") << IC_param{{"assinaturaAC", QVariant()}} << QVector<int>{1, -5};
}

void TesteControleVinculacao::falhasAntesDoDriver()
{
    QFETCH(IC_param, mudancas);
    QFETCH(QVector<int>, passos);
    AmbienteDeControle ambiente;
    ambiente.confereFalhaAntesDoDriver(
        [&] { return m_vinculacao.consulta(PedidosDasTelas::alterado(pedidoValido(), mudancas)); }, passos);
}

void TesteControleVinculacao::assinaturaVaziaERespostaCurta()
{
    AmbienteDeControle ambiente;
    // Reply with only three fields, so the message is taken from the third one.
    ambiente.biblioteca.responde("AssociarAssinatura", "000008|13003|Assinatura fora do padrão");
    IC_param pedido = pedidoValido();
    pedido["assinaturaAC"] = "";
    pedido["CNPJ"] = "11.222.333/0001-80"; // os dois errados: só o do estabelecimento é relatado
    pedido["cnpjDes"] = "0";
    QCOMPARE(m_vinculacao.consulta(pedido).passos, (QVector<int>{1, -6}));

    // Unpunctuated CNPJs pass validation just like punctuated ones.
    pedido["CNPJ"] = "11222333000181";
    pedido["cnpjDes"] = "16716114000172";
    const auto desfecho = m_vinculacao.consulta(pedido);

    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Assinatura fora do padrão"));
    // An empty signature, unlike a missing one, passes validation and goes to the library as an
    // empty argument at index 4.
    QCOMPARE(ambiente.biblioteca.ultimaChamada().value(4), QString(""));
    QCOMPARE(ambiente.ini("VINCULACAO", "CNPJ"), QString("16716114000172"));
}
