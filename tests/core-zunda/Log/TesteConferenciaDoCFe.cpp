/*
 * Tests `ConferenciaDoCFe` on XML documents. Each known failure must yield exactly one rejecting
 * finding, with a code found in the equipment rejection table. Valid variations must yield no
 * rejection, and at most the one expected non-rejecting note. An oversized document must yield a
 * single finding. `trocado` derives variants from the valid sale by text replacement, and
 * `descricoes` turns the findings into failure messages.
 */
#include "TesteConferenciaDoCFe.h"

#include "ConferenciaDoCFe.h"
#include "DadosDeTeste.h"
#include "DocumentosComFalha.h"
#include "RejeicoesDoEquipamento.h"

#include <QFile>
#include <QtTest>

using namespace DocumentosComFalha;

namespace {

// Joins the finding descriptions with `" | "` so a failed check shows every finding.
QString descricoes(const QList<Achado> &achados)
{
    QStringList linhas;
    for (const Achado &achado : achados)
        linhas << achado.descricao();
    return linhas.join(QLatin1String(" | "));
}

// The assert makes a fragment that no longer appears in the document stop a debug build instead of
// returning the document unchanged. `replace` changes every occurrence.
QByteArray trocado(QByteArray documento, const QByteArray &de, const QByteArray &para)
{
    Q_ASSERT(documento.contains(de));
    return documento.replace(de, para);
}

} // namespace

// One row per entry of `falhas()`, named after it, with the document built from that failure.
void TesteConferenciaDoCFe::umaFalhaPorRegra_data()
{
    QTest::addColumn<QByteArray>("documento");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("elemento");
    for (const Falha &falha : falhas())
        QTest::newRow(qPrintable(falha.nome)) << documento(falha) << falha.codigo << falha.elemento;
}

// Um trecho trocado dá um achado só, sem cascata, com um código que a tabela de rejeições explica.
void TesteConferenciaDoCFe::umaFalhaPorRegra()
{
    QFETCH(QByteArray, documento);
    QFETCH(QString, codigo);
    QFETCH(QString, elemento);
    // `recusas` keeps only the rejecting findings of `confere`. Exactly one must remain, so
    // cascading findings fail the test.
    const QList<Achado> achados = ConferenciaDoCFe::recusas(ConferenciaDoCFe::confere(documento));
    QVERIFY2(achados.size() == 1, qPrintable(descricoes(achados)));
    QCOMPARE(achados.first().codigo, codigo);
    QCOMPARE(achados.first().elemento, elemento);
    // The finding must point to a real line, numbered from 1.
    QVERIFY(achados.first().linha > 0);
    // Some failures carry no code. Only non-empty codes are looked up in the rejection table.
    if (!codigo.isEmpty())
        QVERIFY2(RejeicoesDoEquipamento::procura(codigo), qPrintable(codigo));
}

void TesteConferenciaDoCFe::semAlarmeFalso_data()
{
    QTest::addColumn<QByteArray>("documento");
    QTest::addColumn<QString>("nota"); // o código da nota esperada; vazio: nem nota

    const QByteArray venda = vendaValida();
    QTest::newRow("venda 0.07") << venda << "";
    // Version attribute `"0.08"` must be accepted as well as `"0.07"`.
    QTest::newRow("venda 0.08") << trocado(venda, "\"0.07\"", "\"0.08\"") << "";
    QTest::newRow("cancelamento") << cancelamentoValido() << "";
    QTest::newRow("consumidor sem documento") << trocado(venda, "<CNPJ>11222333000181</CNPJ>", "") << "";
    QTest::newRow("dest vazio") << trocado(venda, "<dest><CNPJ>11222333000181</CNPJ><xNome>Mercearia Cliente</xNome></dest>", "<dest/>") << "";
    QTest::newRow("total vazio, sem infAdic")
        << trocado(trocado(venda, "<vCFeLei12741>1.00</vCFeLei12741><DescAcrEntr><vDescSubtot>0.05</vDescSubtot></DescAcrEntr>", ""),
                   "<infAdic><infCpl>Obrigado pela preferencia</infCpl></infAdic>", "")
        << "";
    QTest::newRow("sem declaração XML") << trocado(venda, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "") << "";
    QTest::newRow("vUnCom com três casas") << trocado(venda, "<vUnCom>13.00</vUnCom>", "<vUnCom>0.990</vUnCom>") << "";
    QTest::newRow("assinatura de desenvolvimento")
        << trocado(venda, DadosDeTeste::assinaturaAC().toUtf8(), "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT") << "";
    QTest::newRow("meio de pagamento da 2.28.05") << trocado(venda, "<cMP>01</cMP>", "<cMP>17</cMP>") << "";
    QTest::newRow("zero negativo") << trocado(venda, "<vDeducISSQN>0.00</vDeducISSQN>", "<vDeducISSQN>-0.00</vDeducISSQN>") << "";
    // Só uma fonte, ou uma versão de número desconhecido, recusa: nota, e nunca achado.
    QTest::newRow("CST do ICMS40 de outra transcrição") << trocado(venda, "<CST>40</CST>", "<CST>50</CST>") << "1475";
    QTest::newRow("CST do ICMS00 de outra transcrição") << trocado(venda, "<CST>00</CST>", "<CST>20</CST>") << "";
    QTest::newRow("cartão sem credenciadora") << trocado(venda, "<cAdmC>001</cAdmC>", "") << "1536";
    QTest::newRow("versão que o equipamento pode não rodar") << trocado(venda, "\"0.07\"", "\"0.06\"") << "1004";
    QTest::newRow("cancelamento repete o consumidor")
        << trocado(cancelamentoValido(), "<dest/>", "<dest><CPF>12345678909</CPF></dest>") << "1233";

    // A venda de teste que acompanha o Zunda, com os CNPJs que a vinculação escreve nela.
    QFile fimAFim(QStringLiteral(VENDA_DO_FIM_A_FIM));
    // A failed `QVERIFY` here ends this data function, so no further rows are added.
    QVERIFY(fimAFim.open(QIODevice::ReadOnly));
    QByteArray amostra = fimAFim.readAll();
    // Each zero CNPJ is told apart by the tag that follows it (`signAC` or `IE`), so each one gets
    // its own replacement.
    amostra.replace("<CNPJ>00000000000000</CNPJ>\n   <signAC>", "<CNPJ>16716114000172</CNPJ>\n   <signAC>");
    amostra.replace("<CNPJ>00000000000000</CNPJ>\n   <IE>", "<CNPJ>61099008000141</CNPJ>\n   <IE>");
    QTest::newRow("venda do teste fim a fim") << amostra << "1536";
}

void TesteConferenciaDoCFe::semAlarmeFalso()
{
    QFETCH(QByteArray, documento);
    QFETCH(QString, nota);
    const QList<Achado> achados = ConferenciaDoCFe::confere(documento);
    // No finding may reject. On failure all findings are listed.
    QVERIFY2(ConferenciaDoCFe::recusas(achados).isEmpty(), qPrintable(descricoes(achados)));
    QStringList notas;
    for (const Achado &achado : achados)
        notas << achado.codigo;
    // The whole code list must equal the expected note, or be empty, so any extra note also fails.
    QCOMPARE(notas, nota.isEmpty() ? QStringList() : QStringList{nota});
}

void TesteConferenciaDoCFe::tamanhoMaximo()
{
    QByteArray venda = vendaValida();
    // Replaces the `infCpl` text with 1500 KiB (1,536,000 bytes) of `'x'`. The result must be
    // exactly one finding, coded `"06005"`.
    venda.replace("Obrigado pela preferencia", QByteArray(1500 * 1024, 'x'));
    const QList<Achado> achados = ConferenciaDoCFe::confere(venda);
    QCOMPARE(achados.size(), 1);
    QCOMPARE(achados.first().codigo, QStringLiteral("06005"));
}
