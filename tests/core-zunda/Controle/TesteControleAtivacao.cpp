/*
 * Runs the activation controller through ControladorEmTeste, with the test driver answering
 * AtivarSAT. Each test checks the steps, the results, the driver arguments, the stored code and
 * the log for a request. m_ativacao lives across all slots, so the controller is created on the
 * first request and ativaComOsArgumentosDoPedido, which runs first, sees session 1. Most
 * rejections happen before any session is taken. A bad CNPJ takes one session and stores the code,
 * but it still never calls the driver. Cnpj validation is also tested on its own.
 */
#include "TesteControleAtivacao.h"

#include "AmbienteDeControle.h"
#include "Cnpj.h"
#include "CodigoGuardado.h"
#include "PedidosDasTelas.h"

#include <QtTest>

namespace {

IC_param pedidoValido()
{
    // A request that passes every check: an eight-character code equal to its confirmation, a CNPJ
    // with valid check digits, and a state that starts with its number.
    return PedidosDasTelas::ativacao("abcd1234", "11.222.333/0001-81", "35 - SP - São Paulo");
}

} // namespace

// Primeiro pedido do processo: também mostra que a primeira sessão é 1.
void TesteControleAtivacao::ativaComOsArgumentosDoPedido()
{
    AmbienteDeControle ambiente;
    // The third pipe-separated field becomes msgRetornoSAT, and the whole text becomes
    // valoresRetornados.
    ambiente.biblioteca.responde("AtivarSAT", "000001|04000|Ativado corretamente|||Q1NS");

    const auto desfecho = m_ativacao.consulta(pedidoValido());

    QVERIFY(desfecho.terminou);
    QCOMPARE(desfecho.passos, (QVector<int>{1, 2, 5}));
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
    QCOMPARE(desfecho.valor("valoresRetornados"), QString("000001|04000|Ativado corretamente|||Q1NS"));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Ativado corretamente"));
    // The driver gets session 1, subcommand 1, the code, the CNPJ with its punctuation stripped,
    // and 35 taken from the state text.
    QCOMPARE(ambiente.biblioteca.chamadas(),
             (QVector<QStringList>{{"AtivarSAT", "1", "1", "abcd1234", "11222333000181", "35"}}));
    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QString("abcd1234"));
    QCOMPARE(CodigoGuardado::leConfirmacao(&ambiente.configuracao), QString("abcd1234"));
    // The ini stores the code in a form other than clear text, and the log never shows the code.
    QVERIFY(ambiente.ini("CADASTRO", "CodigoAtivacao") != "abcd1234");
    QVERIFY(ambiente.log.contem(1, "Recebida solicitação."));
    QVERIFY(ambiente.log.contem(1, "Enviando solicitação."));
    QVERIFY(ambiente.log.contem(1, "Recebida resposta."));
    QVERIFY(!ambiente.logContem("abcd1234"));
}

void TesteControleAtivacao::falhasAntesDoDriver_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("confirmacao");
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("ausente");
    QTest::addColumn<QVector<int>>("passos");
    QTest::addColumn<bool>("codigoGuardado");
    QTest::addColumn<int>("sessoes");

    const QString c8 = "abcd1234";
    const QString cnpj = "11.222.333/0001-81";
    // A row with an empty ausente removes nothing. Negative steps mark where the request failed.
    // The hyphen row fails with the same step as a seven-character code.
    QTest::newRow("sem tipoCertif") << c8 << c8 << cnpj << "tipoCertif" << QVector<int>{1, -5} << false << 0;
    QTest::newRow("sem codigo") << c8 << c8 << cnpj << "codigo" << QVector<int>{1, -5} << false << 0;
    QTest::newRow("código de 7") << "abcd123" << "abcd123" << cnpj << "" << QVector<int>{1, -4} << false << 0;
    QTest::newRow("código de 33") << QString(33, 'a') << QString(33, 'a') << cnpj << "" << QVector<int>{1, -2}
                                  << false << 0;
    QTest::newRow("difere na caixa") << c8 << "ABCD1234" << cnpj << "" << QVector<int>{1, -3} << false << 0;
    QTest::newRow("hífen") << "abcd-1234" << "abcd-1234" << cnpj << "" << QVector<int>{1, -4} << false << 0;
    // A bad CNPJ gets past step 2, so it takes one session and stores the code, yet it fails
    // before the driver is called.
    QTest::newRow("último dígito trocado") << c8 << c8 << "11.222.333/0001-82" << "" << QVector<int>{1, 2, -6}
                                           << true << 1;
    QTest::newRow("CNPJ de 13 dígitos") << c8 << c8 << "1122233300018" << "" << QVector<int>{1, 2, -6} << true << 1;
}

void TesteControleAtivacao::falhasAntesDoDriver()
{
    QFETCH(QString, codigo);
    QFETCH(QString, confirmacao);
    QFETCH(QString, cnpj);
    QFETCH(QString, ausente);
    QFETCH(QVector<int>, passos);
    QFETCH(bool, codigoGuardado);
    QFETCH(int, sessoes);

    AmbienteDeControle ambiente;
    IC_param pedido = pedidoValido();
    pedido["codigo"] = codigo;
    pedido["confCod"] = confirmacao;
    pedido["CNPJ"] = cnpj;
    pedido.remove(ausente);
    // The mark is taken after the request is built, so only the sessions the controller takes are
    // counted.
    ambiente.marcaSessoes();

    const auto desfecho = m_ativacao.consulta(pedido);

    QCOMPARE(desfecho.passos, passos);
    // A failure carries only the result key, with no fields from the driver.
    QCOMPARE(desfecho.resultados, (IC_param{{"resultado", "falha"}}));
    QCOMPARE(ambiente.sessoesGastas(), sessoes);
    QVERIFY(ambiente.biblioteca.chamadas().isEmpty());
    // The code is stored only in the CNPJ rows, which got past the code checks.
    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), codigoGuardado ? codigo : QString());
    if (!ausente.isEmpty())
        QVERIFY(ambiente.log.contem(3, "Parametro [" + ausente + "] não recebido"));
}

void TesteControleAtivacao::qualquerRespostaEhSucesso_data()
{
    QTest::addColumn<QString>("resposta"); // "(nulo)": o driver devolve ponteiro nulo
    QTest::addColumn<QVector<int>>("passos");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("mensagem");

    // Any non-empty answer is a success, even a refusal from the equipment or a text with no
    // separators, where the whole text becomes the message. Only an empty or null answer fails, at
    // step -8, after step 2.
    QTest::newRow("recusa do equipamento") << "000002|04003|SAT já ativado||" << QVector<int>{1, 2, 5} << "sucesso"
                                           << "SAT já ativado";
    QTest::newRow("texto sem campos") << "falhou" << QVector<int>{1, 2, 5} << "sucesso" << "falhou";
    QTest::newRow("resposta vazia") << "" << QVector<int>{1, 2, -8} << "falha" << "";
    QTest::newRow("ponteiro nulo") << "(nulo)" << QVector<int>{1, 2, -8} << "falha" << "";
}

void TesteControleAtivacao::qualquerRespostaEhSucesso()
{
    QFETCH(QString, resposta);
    QFETCH(QVector<int>, passos);
    QFETCH(QString, resultado);
    QFETCH(QString, mensagem);

    AmbienteDeControle ambiente;
    // The marker row programs a null pointer instead of a text.
    if (resposta == "(nulo)")
        ambiente.biblioteca.respondeNulo("AtivarSAT");
    else
        ambiente.biblioteca.responde("AtivarSAT", resposta);

    const auto desfecho = m_ativacao.consulta(pedidoValido());

    QCOMPARE(desfecho.passos, passos);
    QCOMPARE(desfecho.resultado(), resultado);
    QCOMPARE(desfecho.valor("msgRetornoSAT"), mensagem);
    // valoresRetornados is present exactly when the request succeeded.
    QCOMPARE(desfecho.resultados.contains("valoresRetornados"), resultado == "sucesso");
}

void TesteControleAtivacao::primeiraPalavraDaUfEDoSubcomando_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("tipoCertif");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("subComando");

    // Only the first word is sent. '3 - renovação' sends 3, while ' 35 - SP' starts with an empty
    // word and sends 0. 'SP' and 'AC-SAT' also send 0.
    QTest::newRow("só o número") << "23" << "2" << "23" << "2";
    QTest::newRow("espaço no começo") << " 35 - SP" << "3 - renovação" << "0" << "3";
    QTest::newRow("sem número") << "SP" << "AC-SAT" << "0" << "0";
}

void TesteControleAtivacao::primeiraPalavraDaUfEDoSubcomando()
{
    QFETCH(QString, estado);
    QFETCH(QString, tipoCertif);
    QFETCH(QString, uf);
    QFETCH(QString, subComando);

    AmbienteDeControle ambiente;
    IC_param pedido = pedidoValido();
    pedido["estado"] = estado;
    pedido["tipoCertif"] = tipoCertif;
    pedido["CNPJ"] = "11.222.333/0001-81";
    m_ativacao.consulta(pedido);

    // Indices follow chamadas: 0 is the export name, 2 the subcommand, 4 the CNPJ and 5 the state.
    // value() gives an empty string if no call was made.
    const QStringList chamada = ambiente.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(2), subComando);
    QCOMPARE(chamada.value(4), QString("11222333000181"));
    QCOMPARE(chamada.value(5), uf);
}

void TesteControleAtivacao::digitosDoCnpj_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<bool>("valido");

    QTest::newRow("pontuado") << "11.222.333/0001-81" << true;
    QTest::newRow("outro pontuado") << "16.716.114/0001-72" << true;
    QTest::newRow("só dígitos") << "16716114000172" << true;
    QTest::newRow("primeiro dígito errado") << "16.716.114/0001-82" << false;
    QTest::newRow("segundo dígito errado") << "16.716.114/0001-73" << false;
    QTest::newRow("13 dígitos") << "1671611400017" << false;
    QTest::newRow("dígitos a mais") << "1671611400017255" << false;
    QTest::newRow("letra entre os algarismos") << "1671611400A172" << false;
    // This row covers the branch where a remainder below 2 gives a check digit of 0.
    QTest::newRow("resto abaixo de 2 dá zero") << "11.444.777/0004-04" << true;
    QTest::newRow("vazio") << "" << false;
}

void TesteControleAtivacao::digitosDoCnpj()
{
    QFETCH(QString, cnpj);
    QFETCH(bool, valido);
    // Punctuation is stripped first, so formatted and bare CNPJs validate alike. A letter or a
    // wrong digit count still fails.
    QCOMPARE(Cnpj::valido(Cnpj::semPontuacao(cnpj)), valido);
}
