/*
 * Tests the end-to-end controller. preparaFimAFim fills an XML template with two CNPJs and a
 * signature before TesteFimAFim is called, and it warns and fails when an element is missing. The
 * preparation is checked directly first, then through the controller with the test driver
 * answering, including a request that never reaches the driver.
 */
#include "TesteControleFimAFim.h"

#include "AmbienteDeControle.h"
#include "PedidosDasTelas.h"

#include <QtTest>

namespace {

// Na ordem usual do CF-e: ide antes de emit, e outro CNPJ depois (dest).
const QString modelo = "<?xml version=\"1.0\"?>\n<CFe><infCFe versaoDadosEnt=\"0.07\">"
                       "<ide><CNPJ>99999999000191</CNPJ><signAC>velha</signAC><numeroCaixa>001</numeroCaixa></ide>"
                       "<emit><CNPJ></CNPJ><IE>111111111111</IE></emit>"
                       "<dest><CNPJ>22222222000191</CNPJ></dest></infCFe></CFe>";

// The expected result of preparing modelo: the ide CNPJ and signAC are replaced, the empty emit
// CNPJ is filled, and dest is left alone. The CNPJs are written without punctuation.
const QString preenchido = "<?xml version=\"1.0\"?>\n<CFe><infCFe versaoDadosEnt=\"0.07\">"
                           "<ide><CNPJ>16716114000172</CNPJ><signAC>QVNT</signAC><numeroCaixa>001</numeroCaixa></ide>"
                           "<emit><CNPJ>11111111111111</CNPJ><IE>111111111111</IE></emit>"
                           "<dest><CNPJ>22222222000191</CNPJ></dest></infCFe></CFe>";

IC_param pedido(const QString &xml, const QString &assinatura = "QVNT")
{
    // The first CNPJ goes into emit, the second into ide, and assinatura into signAC.
    return PedidosDasTelas::fimAFim("abcd1234", xml, "11.111.111/1111-11", "16.716.114/0001-72", assinatura);
}

} // namespace

void TesteControleFimAFim::preparaFimAFim_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("esperado"); // vazio: falha
    QTest::addColumn<QString>("aviso");

    QTest::newRow("modelo usual") << modelo << preenchido << "";
    // Element order doesn't matter, and content of any length is replaced, such as the 18-digit
    // CNPJ and the twelve-character signAC, even when signAC is outside ide.
    QTest::newRow("emit antes de ide, conteúdos longos")
        << "<emit><CNPJ>123456789012345678</CNPJ></emit><ide><CNPJ>1</CNPJ></ide><signAC>xxxxxxxxxxxx</signAC>"
        << "<emit><CNPJ>11111111111111</CNPJ></emit><ide><CNPJ>16716114000172</CNPJ></ide><signAC>QVNT</signAC>"
        << "";
    QTest::newRow("sem emit") << "<ide><CNPJ>1</CNPJ><signAC/></ide>"
                              << "" << "[ControleFimAFim] <emit> </emit> não encontrado no arquivo.";
    // When a CNPJ comes after emit but outside it, the warning includes </emit>. In the next row,
    // with no CNPJ after emit at all, the warning does not include it.
    QTest::newRow("emit sem CNPJ, outro depois")
        << "<ide><CNPJ>1</CNPJ><signAC>a</signAC></ide><emit><IE>1</IE></emit><dest><CNPJ>2</CNPJ></dest>"
        << "" << "[ControleFimAFim] <emit> <CNJP>  </CNJP> </emit> não encontrado no arquivo.";
    QTest::newRow("nenhum CNPJ depois de emit") << "<ide><CNPJ>1</CNPJ></ide><emit><IE>1</IE></emit>"
                                                << "" << "[ControleFimAFim] <emit> <CNJP>  </CNJP> não encontrado no arquivo.";
    QTest::newRow("sem ide") << "<emit><CNPJ>1</CNPJ></emit><signAC>a</signAC>"
                             << "" << "[ControleFimAFim] <ide> </ide> não encontrado no arquivo.";
    QTest::newRow("ide sem CNPJ") << "<emit><CNPJ>1</CNPJ></emit><ide><signAC>a</signAC></ide>"
                                  << "" << "[ControleFimAFim] <ide> <CNJP>  </CNJP> não encontrado no arquivo.";
    QTest::newRow("sem signAC") << "<ide><CNPJ>1</CNPJ></ide><emit><CNPJ>2</CNPJ></emit>"
                                << "" << "[ControleFimAFim] <signAC>  </signAC> não encontrado no arquivo.";
}

void TesteControleFimAFim::preparaFimAFim()
{
    QFETCH(QString, xml);
    QFETCH(QString, esperado);
    QFETCH(QString, aviso);

    // ignoreMessage fails the test if this exact warning is not emitted.
    if (!aviso.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, aviso.toUtf8().constData());
    // On failure, preparaFimAFim must leave saida as it found it.
    QString saida = "intocada";
    QCOMPARE(ControleFimAFim::preparaFimAFim(pedido(xml), saida), esperado != "");
    QCOMPARE(saida, esperado.isEmpty() ? QString("intocada") : esperado);
}

void TesteControleFimAFim::enviaOModeloPreenchido()
{
    AmbienteDeControle ambiente;
    ambiente.biblioteca.responde("TesteFimAFim", "000004|09000|Emitido com sucesso|||Q0ZF|20240101120000|000000|CFe1");

    const auto desfecho = m_fimAFim.consulta(pedido(modelo));

    // This controller goes from step 1 straight to step 5.
    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Emitido com sucesso"));
    const QStringList chamada = ambiente.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), QString("TesteFimAFim"));
    // From index 2 on, the driver gets the code and the filled XML.
    QCOMPARE(chamada.mid(2), (QStringList{"abcd1234", preenchido}));
}

void TesteControleFimAFim::semAssinaturaOModeloVaiComoVeio()
{
    AmbienteDeControle ambiente;
    ambiente.biblioteca.responde("TesteFimAFim", "000005|09002|SAT ainda não ativado||");

    // With an empty signature, the template reaches the driver unchanged, even one with no
    // elements.
    const auto desfecho = m_fimAFim.consulta(pedido("<qualquer/>", ""));

    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    QCOMPARE(ambiente.biblioteca.ultimaChamada().value(3), QString("<qualquer/>"));
}

void TesteControleFimAFim::modeloSemElementoNaoChegaAoDriver()
{
    AmbienteDeControle ambiente;
    ambiente.marcaSessoes();
    const auto desfecho = m_fimAFim.consulta(pedido("<qualquer/>"));

    // With a signature, a template that lacks the elements fails at step -12, before any session
    // is taken or the driver is called.
    QCOMPARE(desfecho.passos, (QVector<int>{1, -12}));
    QCOMPARE(desfecho.resultados, (IC_param{{"resultado", "falha"}}));
    QCOMPARE(ambiente.sessoesGastas(), 0);
    QVERIFY(ambiente.biblioteca.chamadas().isEmpty());
}
