/*
 * Table-driven Qt Test of LeitorDaResposta. Each row of le_data is a pipe-separated equipment
 * reply, together with what the reader must report for it. le builds one reader per row and checks
 * every accessor against that row. The rows cover activation, binding, sale, cancellation, busy
 * and log replies, the long status replies built by estado, and malformed or pipe-less input.
 */
#include "TesteLeitorDaResposta.h"

#include "LeitorDaResposta.h"

#include <QtTest>

namespace {

// O estado operacional do SAT (28 campos) e o estendido do MF-e (58), com os valores que a leitura
// deve achar nas posições com nome.
QString estado(int campos)
{
    // These are the first five fields: session, reply code, message and two empty ones. The loop
    // then adds placeholders v6 up to vN, so the reply has exactly `campos` fields.
    QStringList valores{"000210", "10000", "Resposta com Sucesso", "", ""};
    for (int posicao = 6; posicao <= campos; ++posicao)
        valores << QStringLiteral("v%1").arg(posicao);
    // Named positions count from 1, hence the - 1 when writing into the list.
    valores[LeitorDaResposta::VencimentoDoCertificado - 1] = "20301231";
    valores[LeitorDaResposta::EstadoDeOperacao - 1] = "0";
    // Only the longer MF-e status gets a pending count, and the SAT row further down expects that
    // same position to read as empty.
    if (campos > LeitorDaResposta::CamposDoSat)
        valores[LeitorDaResposta::CfePendentes - 1] = "3";
    return valores.join('|');
}

} // namespace

// Respostas reais de cada família: o que a janela e a linha de comando perguntam a cada uma.
void TesteLeitorDaResposta::le_data()
{
    // aceita, rejeicao and rejeitada are the reader's verdicts; posicao and valor check one field
    // read through campo.
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<QString>("rejeicao");
    QTest::addColumn<bool>("rejeitada");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("valor");

    // Two rows share this reply, so it is probed at both the access-key position and the total
    // position.
    const QString venda = "000104|06000|0000|Emitido com sucesso + conteúdo notas.|||PD94bWw+|20260101120000|"
                          "CFe35260161099008000141599000026310003024947916|2.00||QRCODE";
    QTest::newRow("ativação com CSR") << "000101|04000|Ativado corretamente|||LS0tLS1C" << true << "" << false
                                      << "Ativado corretamente" << int(LeitorDaResposta::Anexo) << "LS0tLS1C";
    QTest::newRow("CSR ICP-Brasil criado") << "000101|04006|CSR ICP-BRASIL criado com sucesso|||LS0t" << true << ""
                                           << false << "CSR ICP-BRASIL criado com sucesso" << 2 << "04006";
    QTest::newRow("ativação recusada") << "000102|04003|SAT já ativado||" << false << "" << false << "SAT já ativado" << 2
                                       << "04003";
    // The four-digit third field becomes the rejection code and pushes the message to field 4. A
    // code of 0000 leaves rejeitada false even when the reply is refused, as the next row shows.
    QTest::newRow("vinculação aceita") << "000103|13000|0000|Assinatura do AC registrada||" << true << "0000" << false
                                       << "Assinatura do AC registrada" << 1 << "000103";
    QTest::newRow("vinculação recusada") << "000103|13007|0000|CNPJ do contribuinte difere||" << false << "0000"
                                         << false << "CNPJ do contribuinte difere" << 2 << "13007";
    QTest::newRow("venda aceita") << venda << true << "0000" << false << "Emitido com sucesso + conteúdo notas."
                                  << int(LeitorDaResposta::ChaveConsulta)
                                  << "CFe35260161099008000141599000026310003024947916";
    QTest::newRow("venda: total") << venda << true << "0000" << false << "Emitido com sucesso + conteúdo notas."
                                  << int(LeitorDaResposta::ValorTotal) << "2.00";
    // A rejection code other than 0000 sets rejeitada.
    QTest::newRow("venda rejeitada") << "000105|06010|1999|Erro de validação do conteúdo||" << false << "1999" << true
                                     << "Erro de validação do conteúdo" << 2 << "06010";
    QTest::newRow("cancelamento rejeitado") << "000106|07007|1218|Erro de validação do conteúdo||" << false << "1218"
                                            << true << "Erro de validação do conteúdo" << 2 << "07007";
    // Family 06 with text in field 3: no rejection code is taken, the message stays at field 3 and
    // field 4 is empty.
    QTest::newRow("recusa de venda sem CCCC") << "000107|06001|Código de ativação inválido||" << false << "" << false
                                              << "Código de ativação inválido" << 4 << "";
    QTest::newRow("ocupado com CCCC") << "000108|06098|0000|SAT em processamento. Tente novamente.||" << false
                                      << "0000" << false << "SAT em processamento. Tente novamente." << 5 << "";
    // Under family 12, four digits in field 3 are kept as the message and not as a rejection code,
    // so whether field 3 is read as a code depends on the family and not on its shape.
    QTest::newRow("quatro algarismos fora das famílias com CCCC") << "000109|12002|1234||" << false << "" << false
                                                                  << "1234" << 2 << "12002";
    QTest::newRow("fim a fim") << "000110|09000|Emitido com sucesso|||PD94|20260101120000|000000|CFe352601" << true
                               << "" << false << "Emitido com sucesso" << 9 << "CFe352601";
    QTest::newRow("log extraído") << "000111|15000|Transferência completa|||MjAxNQ==" << true << "" << false
                                  << "Transferência completa" << int(LeitorDaResposta::Anexo) << "MjAxNQ==";
    QTest::newRow("estado do SAT") << estado(28) << true << "" << false << "Resposta com Sucesso"
                                   << int(LeitorDaResposta::VencimentoDoCertificado) << "20301231";
    QTest::newRow("estado do MF-e") << estado(58) << true << "" << false << "Resposta com Sucesso"
                                    << int(LeitorDaResposta::CfePendentes) << "3";
    QTest::newRow("estado do SAT não tem pendentes") << estado(28) << true << "" << false << "Resposta com Sucesso"
                                                     << int(LeitorDaResposta::CfePendentes) << "";
    // Positions past the last field read as empty, and a reply with no message field gives an
    // empty message.
    QTest::newRow("curta, sem mensagem") << "123|04000" << true << "" << false << "" << 3 << "";
    // An empty or non-numeric reply code is not accepted, and campo(2) still returns the raw text
    // of that field.
    QTest::newRow("código vazio") << "123||x" << false << "" << false << "x" << 2 << "";
    QTest::newRow("código que não é número") << "123|ab000|x" << false << "" << false << "x" << 2 << "ab000";
    // Without any pipe the whole text is the message and the only field.
    QTest::newRow("texto do driver") << "biblioteca não carregada" << false << "" << false << "biblioteca não carregada" << 1
                                     << "biblioteca não carregada";
}

void TesteLeitorDaResposta::le()
{
    QFETCH(QString, resposta);
    QFETCH(bool, aceita);
    QFETCH(QString, rejeicao);
    QFETCH(bool, rejeitada);
    QFETCH(QString, mensagem);
    QFETCH(int, posicao);
    QFETCH(QString, valor);

    const LeitorDaResposta lida(resposta);
    QCOMPARE(lida.aceita(), aceita);
    QCOMPARE(lida.codigoDeRejeicao(), rejeicao);
    QCOMPARE(lida.rejeitada(), rejeitada);
    QCOMPARE(lida.mensagem(), mensagem);
    QCOMPARE(lida.campo(posicao), valor);
    // textoDoDriver must be true exactly for replies with no pipe separator.
    QCOMPARE(lida.textoDoDriver(), !resposta.contains('|'));
}
