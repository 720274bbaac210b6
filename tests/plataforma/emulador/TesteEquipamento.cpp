/*
 * Exercises the emulated fiscal equipment in the test process through EquipamentoEmTeste. It
 * covers access-key validation, a full first day of calls, sale emission and refusal,
 * cancellation, network setup for SAT and MF-e, hostile XML, session replay, malformed calls and
 * log growth. Each test starts a fresh equipment with a frozen clock, usually activates and links
 * it, then checks the return code in field 1 and the field count of the pipe-split reply.
 * Data-driven tests pair a _data slot that builds rows with a slot that fetches them. The helpers
 * decode the base64 CF-e and walk its elements by slash paths.
 */
#include "TesteEquipamento.h"

#include "ArgumentosDaChamada.h"
#include "AssinaturaSimulada.h"
#include "ChamadaRecebida.h"
#include "ChaveDeAcesso.h"
#include "ConfiguracaoDeRede.h"
#include "DadosDeTeste.h"
#include "DocumentoXml.h"
#include "EquipamentoEmTeste.h"
#include "VendaDeTeste.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace DadosDeTeste;

namespace {

// The default test sale as text, the form in which EnviarDadosVenda receives its XML argument.
QString venda()
{
    return QString::fromUtf8(VendaDeTeste().xml());
}

// Field 6 of a sale or cancel reply carries the CF-e in base64. The caller owns documento, so the
// returned element stays valid after this returns. If parsing fails, the element is null and later
// lookups give empty text.
QDomElement cfeDa(const QStringList &resposta, QDomDocument *documento)
{
    documento->setContent(QByteArray::fromBase64(resposta.value(6).toLatin1()));
    return documento->documentElement().firstChildElement(QStringLiteral("infCFe"));
}

// Follows each slash-separated name through the first child element: "ide/nCFe" goes infCFe, then
// ide, then nCFe. A missing step yields a null element and empty text, so the comparison fails
// instead of crashing.
QString textoEm(const QDomElement &raiz, const QString &caminho)
{
    QDomElement elemento = raiz;
    for (const QString &nome : caminho.split(QLatin1Char('/')))
        elemento = elemento.firstChildElement(nome);
    return elemento.text();
}

// Each copy gets %N replaced by its 1-based index, so repete(item, 3) produces items numbered 1, 2
// and 3.
QString repete(const QString &trecho, int vezes)
{
    QString texto;
    for (int i = 1; i <= vezes; ++i)
        texto += QString(trecho).replace(QStringLiteral("%N"), QString::number(i));
    return texto;
}

} // namespace

// Rows change only the check digit, the prefix, the length or one character. The two "resto" rows
// cover remainders whose digit must be 0, and a 1 in that case must fail.
void TesteEquipamento::chaveDeAcesso_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("valida");
    QTest::newRow("exemplo publicado") << "CFe35161261099008000141599000026310003024947916" << true;
    QTest::newRow("último algarismo trocado") << "CFe35161261099008000141599000026310003024947917" << false;
    QTest::newRow("resto 0 dá dígito 0") << "CFe35240361099008000141599000040190000011234530" << true;
    QTest::newRow("resto 1 dá dígito 0") << "CFe35240361099008000141599000040190000011234590" << true;
    QTest::newRow("resto 1 com dígito 1") << "CFe35240361099008000141599000040190000011234591" << false;
    QTest::newRow("sem o prefixo") << "35161261099008000141599000026310003024947916" << false;
    QTest::newRow("43 algarismos") << "CFe3516126109900800014159900002631000302494796" << false;
    QTest::newRow("com letra") << "CFe3516126109900800014159900002631000302494791A" << false;
}

void TesteEquipamento::chaveDeAcesso()
{
    QFETCH(QString, chave);
    QFETCH(bool, valida);
    QCOMPARE(ChaveDeAcesso::valida(chave), valida);
}

// Um primeiro dia de uso, em ordem: cada chamada com o código e a quantidade de campos esperados.
void TesteEquipamento::primeiroDia()
{
    // One call of the day, with the code expected in field 1 and the total field count, counting
    // the session and code fields.
    struct Passo
    {
        QByteArray funcao;
        QStringList argumentos;
        QString codigo;
        int campos;
    };
    const QString cod = codigo();
    const QString cnpjs = cnpjSoftwareHouse() + cnpjContribuinte();
    // Order matters, since each step depends on state left by the ones before. Before activation
    // the factory code passes the status query and a sale gets 06002. After activation the same
    // query gets 10001, and a sale gets 06003 until the signature is linked. After the code
    // changes, the old code is refused with 16001 until the emergency code restores it.
    const QList<Passo> passos{
        {"ConsultarSAT", {}, "08000", 5},
        {"ConsultarStatusOperacional", {"00000000"}, "10000", 28},
        {"EnviarDadosVenda", {cod, venda()}, "06002", 6},
        {"AtivarSAT", {"1", "curto", cnpjContribuinte(), "35"}, "04001", 5},
        {"AtivarSAT", {"1", cod, "61099008000142", "35"}, "04002", 5},
        {"AtivarSAT", {"1", cod, cnpjContribuinte(), "99"}, "04002", 5},
        {"AtivarSAT", {"1", cod, cnpjContribuinte(), "35"}, "04000", 6},
        {"AtivarSAT", {"1", cod, cnpjContribuinte(), "35"}, "04003", 5},
        {"ConsultarStatusOperacional", {"00000000"}, "10001", 5},
        {"EnviarDadosVenda", {cod, venda()}, "06003", 6},
        {"AssociarAssinatura", {cod, cnpjs, "curta"}, "13003", 6},
        {"AssociarAssinatura", {cod, cnpjSoftwareHouse() + "11222333000181", assinaturaAC()}, "13007", 6},
        {"AssociarAssinatura", {cod, "16716114000173" + cnpjContribuinte(), assinaturaAC()}, "13005", 6},
        {"AssociarAssinatura", {cod, cnpjs, assinaturaAC()}, "13000", 6},
        {"ConsultarStatusOperacional", {cod}, "10000", 28},
        {"TesteFimAFim", {cod, venda()}, "09000", 9},
        {"EnviarDadosVenda", {cod, venda()}, "06000", 12},
        {"BloquearSAT", {cod}, "16000", 5},
        {"BloquearSAT", {cod}, "16002", 5},
        {"EnviarDadosVenda", {cod, venda()}, "06006", 6},
        {"DesbloquearSAT", {cod}, "17000", 5},
        {"DesbloquearSAT", {cod}, "17005", 5},
        {"TrocarCodigoDeAtivacao", {cod, "1", "NovoCodigo9", "NovoCodigo9"}, "18000", 5},
        {"BloquearSAT", {cod}, "16001", 5},
        {"TrocarCodigoDeAtivacao", {"Errado123", "2", cod, cod}, "18002", 5},
        {"TrocarCodigoDeAtivacao", {codigoDeEmergencia(), "2", cod, "Diferente1"}, "18001", 5},
        {"TrocarCodigoDeAtivacao", {codigoDeEmergencia(), "2", cod, cod}, "18000", 5},
        {"AtualizarSoftwareSAT", {cod}, "14000", 5},
        {"ConfigurarInterfaceDeRede", {cod, redeCabeada()}, "12000", 5},
        {"ComunicarCertificadoICPBRASIL", {cod, "outra coisa"}, "05003", 5},
        {"ComunicarCertificadoICPBRASIL", {cod, QString::fromLatin1(certificado())}, "05000", 5},
        {"ExtrairLogs", {cod}, "15000", 6},
        {"ConsultarStatusOperacionalMFE", {cod}, "99099", 5},
        {"ReiniciarMFE", {cod}, "99099", 5},
    };
    // A single equipment for the whole list, so the session numbers advance 1, 2, 3... with the
    // steps.
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    for (const Passo &passo : passos) {
        const QStringList resposta = sat.chama(passo.funcao, passo.argumentos);
        // The failure message names the call and the expected code and keeps only the first 200
        // characters of the reply, since status replies are long.
        const QString onde = QStringLiteral("%1 esperando %2: %3").arg(QString::fromLatin1(passo.funcao), passo.codigo,
                                                                       resposta.join(QLatin1Char('|')).left(200));
        // Field 0 must echo the session chama just used, zero-padded to six digits, so each reply
        // is tied to its own call.
        QVERIFY2(resposta.value(0) == ChamadaRecebida::sessaoComZeros(sat.ultimaSessao()), qPrintable(onde));
        QVERIFY2(resposta.value(1) == passo.codigo, qPrintable(onde));
        // The field count catches replies with the right code but missing or extra fields; for
        // example, a successful sale has 12 fields and a refused one 6.
        QVERIFY2(resposta.size() == passo.campos, qPrintable(onde));
    }
}

void TesteEquipamento::vendaEmiteCFeCompleto()
{
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    sat.ativaEVincula();
    VendaDeTeste documento;
    // The pipe and newline go inside the CF-e, which travels in base64 in field 6, so the reply
    // still splits into exactly 12 fields.
    const QString observacao = QStringLiteral("linha 1 | separada\nlinha 2 com acentuação");
    documento.extra = QStringLiteral("<infAdic><infCpl>%1</infCpl></infAdic>").arg(observacao);
    const QStringList resposta = sat.chama("EnviarDadosVenda", {codigo(), QString::fromUtf8(documento.xml())});

    QCOMPARE(resposta.size(), 12);
    QCOMPARE(resposta.mid(1, 3), (QStringList{"06000", "0000", "Emitido com sucesso + conteúdo notas."}));
    // Field 7 is the emission timestamp taken from the frozen clock, as 14 digits.
    QCOMPARE(resposta.at(7), QStringLiteral("20240315143005"));
    const QString chave = resposta.at(8);
    QVERIFY(ChaveDeAcesso::valida(chave));
    // Key layout after the "CFe" prefix: UF at offset 3, year and month at 5, contributor CNPJ at
    // 9, model at 23, serial at 25, CF-e number at 34, and the check digit last.
    QCOMPARE(chave.mid(3, 2), QStringLiteral("35"));
    QCOMPARE(chave.mid(5, 4), QStringLiteral("2403"));
    QCOMPARE(chave.mid(9, 14), cnpjContribuinte());
    QCOMPARE(chave.mid(23, 2), QStringLiteral("59"));
    QCOMPARE(chave.mid(25, 9), numeroDeSerie());
    QCOMPARE(chave.mid(34, 6), QStringLiteral("000001"));
    // Total 13.00 and field 10 the consumer's CPF from the default sale.
    QCOMPARE(resposta.at(9), QStringLiteral("13.00"));
    QCOMPARE(resposta.at(10), cpfDoConsumidor());
    // 344 characters is the base64 length of 256 bytes: 256 / 3 rounds up to 86 groups, times 4
    // characters.
    QCOMPARE(resposta.at(11).size(), 344);

    QDomDocument cfe;
    const QDomElement infCFe = cfeDa(resposta, &cfe);
    QCOMPARE(infCFe.attribute(QStringLiteral("Id")), chave);
    QCOMPARE(textoEm(infCFe, "ide/nserieSAT"), numeroDeSerie());
    QCOMPARE(textoEm(infCFe, "ide/nCFe"), QStringLiteral("000001"));
    // Date and time joined give the same 14 digits as field 7.
    QCOMPARE(textoEm(infCFe, "ide/dEmi") + textoEm(infCFe, "ide/hEmi"), resposta.at(7));
    QCOMPARE(textoEm(infCFe, "ide/cDV"), chave.right(1));
    QCOMPARE(textoEm(infCFe, "ide/assinaturaQRCODE"), resposta.at(11));
    // Worked totals: products sum to 14.01, minus the 1.00 discount gives vCFe 13.00, and the
    // 20.00 payment leaves 7.00 change.
    QCOMPARE(textoEm(infCFe, "det/prod/vProd"), QStringLiteral("4.01"));
    QCOMPARE(textoEm(infCFe, "total/ICMSTot/vProd"), QStringLiteral("14.01"));
    QCOMPARE(textoEm(infCFe, "total/ICMSTot/vDesc"), QStringLiteral("1.00"));
    QCOMPARE(textoEm(infCFe, "total/vCFe"), QStringLiteral("13.00"));
    QCOMPARE(textoEm(infCFe, "pgto/vTroco"), QStringLiteral("7.00"));
    QCOMPARE(textoEm(infCFe, "infAdic/infCpl"), observacao);
    // O emitente sai como o equipamento da loja o preenche: nome, fantasia e endereço depois do CNPJ.
    QStringList emitente;
    // Collects the element names under emit in document order, so the order check below sees the
    // real sequence.
    for (QDomElement e = infCFe.firstChildElement(QStringLiteral("emit")).firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        emitente << e.tagName();
    QCOMPARE(emitente.mid(0, 5), (QStringList{"CNPJ", "xNome", "xFant", "enderEmit", "IE"}));
    // A default-constructed DadosDoEmitente holds the emitter data the equipment is expected to
    // fill in.
    const DadosDoEmitente padrao;
    QCOMPARE(textoEm(infCFe, "emit/xNome"), padrao.nome);
    QCOMPARE(textoEm(infCFe, "emit/xFant"), padrao.fantasia);
    QCOMPARE(textoEm(infCFe, "emit/enderEmit/xLgr") + textoEm(infCFe, "emit/enderEmit/nro")
                 + textoEm(infCFe, "emit/enderEmit/xBairro") + textoEm(infCFe, "emit/enderEmit/xMun")
                 + textoEm(infCFe, "emit/enderEmit/CEP"),
             padrao.logradouro + padrao.numero + padrao.bairro + padrao.municipio + padrao.cep);
    // The XML signature sits under the root, beside infCFe.
    QVERIFY(!cfe.documentElement().firstChildElement(QStringLiteral("Signature")).isNull());

    // The status query reports the last key without its prefix in field 20 and its timestamp in
    // field 23.
    const QStringList status = sat.chama("ConsultarStatusOperacional", {codigo()});
    QCOMPARE(status.at(20), chave.mid(3));
    QCOMPARE(status.at(23), resposta.at(7));
    // Advancing 60 seconds moves the next stamp by one minute, and the number at offset 34 goes to
    // 000002.
    sat.adianta(60);
    const QStringList segunda = sat.vende();
    QCOMPARE(segunda.at(8).mid(34, 6), QStringLiteral("000002"));
    QCOMPARE(segunda.at(7), QStringLiteral("20240315143105"));
}

// Each row gives the sale XML, the return code in field 1 and the refusal code in field 2.
void TesteEquipamento::vendaRecusada_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("rejeicao");

    // Builds the default accepted sale and applies one change, so each row differs from a valid
    // sale in one way only.
    auto com = [](auto altera) {
        VendaDeTeste venda;
        altera(venda);
        return venda.xml();
    };
    // Item template whose %N repete fills in, so generated items are numbered in sequence.
    const QString item = QStringLiteral("<det nItem=\"%N\"><prod><cProd>%N</cProd><xProd>X</xProd><CFOP>5102</CFOP>"
                                        "<uCom>un</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom><indRegra>A</indRegra>"
                                        "</prod><imposto><PIS><PISNT><CST>07</CST></PISNT></PIS>"
                                        "<COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto></det>");
    // A 999.00 payment covers 500 one-unit items at 1.00 (500.00), so only the item count decides
    // the 500 and 501 rows.
    const QString pagamentoGrande = QStringLiteral("<pgto><MP><cMP>01</cMP><vMP>999.00</vMP></MP></pgto>");
    QTest::newRow("não é XML") << QByteArray("<CFe><infCFe") << "06010" << "1999";
    QTest::newRow("outra raiz") << QByteArray("<CFeCanc/>") << "06010" << "1999";
    QTest::newRow("versão 0.06") << com([](VendaDeTeste &v) { v.versao = "0.06"; }) << "06010" << "1004";
    // A signature of the right length that is not the linked one gets 06004 with no refusal code,
    // while a badly formed one is a format refusal with 1455.
    QTest::newRow("signAC diferente") << com([](VendaDeTeste &v) { v.assinaturaAC = QString(344, 'Y'); }) << "06004"
                                      << "0000";
    QTest::newRow("signAC fora do formato") << com([](VendaDeTeste &v) { v.assinaturaAC = "outra"; }) << "06010"
                                            << "1455";
    QTest::newRow("software house diferente")
        << com([](VendaDeTeste &v) { v.cnpjSoftwareHouse = "11222333000181"; }) << "06004" << "0000";
    QTest::newRow("emitente diferente") << com([](VendaDeTeste &v) { v.cnpjEmitente = "11222333000181"; }) << "06010"
                                        << "1999";
    QTest::newRow("campo do equipamento") << com([](VendaDeTeste &v) { v.extra = "<vCFe>1.00</vCFe>"; }) << "06010"
                                          << "1999";
    QTest::newRow("sem itens") << com([](VendaDeTeste &v) { v.itens.clear(); }) << "06010" << "1999";
    // A lone item numbered 2 breaks the sequence that must start at 1, giving refusal 1019.
    QTest::newRow("nItem fora de sequência")
        << com([&](VendaDeTeste &v) { v.itens = QString(item).replace("%N", "2"); }) << "06010" << "1019";
    QTest::newRow("quantidade com 3 casas")
        << com([](VendaDeTeste &v) { v.itens.replace("3.0000", "3.000"); }) << "06010" << "1999";
    // The payment drops below the 13.00 total.
    QTest::newRow("pagamento menor que o total")
        << com([](VendaDeTeste &v) { v.pagamento.replace("20.00", "12.99"); }) << "06010" << "1999";
    QTest::newRow("onze pagamentos")
        << com([](VendaDeTeste &v) { v.pagamento = "<pgto>" + repete("<MP><cMP>01</cMP><vMP>2.00</vMP></MP>", 11) + "</pgto>"; })
        << "06010" << "1999";
    QTest::newRow("CPF curto") << com([](VendaDeTeste &v) { v.consumidor = "<dest><CPF>123</CPF></dest>"; }) << "06010"
                               << "1999";
    QTest::newRow("com DTD")
        << com([](VendaDeTeste &v) { v.declaracao += "<!DOCTYPE CFe [<!ENTITY x \"y\">]>"; }) << "06010" << "1999";
    // 501 items are refused and 500 accepted, which pins the limit exactly.
    QTest::newRow("501 itens") << com([&](VendaDeTeste &v) {
        v.itens = repete(item, 501);
        v.pagamento = pagamentoGrande;
    }) << "06010" << "1999";
    QTest::newRow("500 itens") << com([&](VendaDeTeste &v) {
        v.itens = repete(item, 500);
        v.pagamento = pagamentoGrande;
    }) << "06000" << "0000";
    // Without the XML declaration, and with empty self-closing dest and total, the sale is still
    // accepted.
    QTest::newRow("sem declaração, autofechados")
        << com([](VendaDeTeste &v) {
               v.declaracao.clear();
               v.consumidor = "<dest />";
               v.total = "<total />";
           })
        << "06000" << "0000";
    // O infCpl vai até 5000 caracteres: o volume fica nos espaços entre os elementos.
    QTest::newRow("1 MiB aceito")
        << com([](VendaDeTeste &v) { v.extra = QString(1024 * 1024, ' ') + "<infAdic><infCpl>" + QString(5000, 'a') + "</infCpl></infAdic>"; })
        << "06000" << "0000";
    // About 1.5 million characters in infCpl pass the size limit and get 06005. The 1 MiB row
    // above stays under it, because its bulk is whitespace and infCpl keeps to 5000 characters.
    QTest::newRow("maior que 1500 KB")
        << com([](VendaDeTeste &v) { v.extra = "<infAdic><infCpl>" + QString(1500 * 1024, 'a') + "</infCpl></infAdic>"; })
        << "06005" << "0000";
}

void TesteEquipamento::vendaRecusada()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, codigo);
    QFETCH(QString, rejeicao);
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    sat.ativaEVincula();
    const QStringList resposta = sat.chama("EnviarDadosVenda", {DadosDeTeste::codigo(), QString::fromUtf8(xml)});
    QCOMPARE(resposta.value(1), codigo);
    QCOMPARE(resposta.value(2), rejeicao);
    // Only an accepted sale has the 12-field reply; every refusal has 6.
    QCOMPARE(resposta.size(), codigo == QLatin1String("06000") ? 12 : 6);
}

// Each row sets how long to wait before cancelling, which key to cancel, whether chCanc points
// elsewhere, the consumer in the cancel request, a prior cancel, the layout version and the
// expected codes.
void TesteEquipamento::cancelamento_data()
{
    QTest::addColumn<int>("segundos");
    QTest::addColumn<QString>("qual");
    QTest::addColumn<bool>("chCancDiferente");
    QTest::addColumn<QString>("consumidor");
    QTest::addColumn<bool>("jaCancelada");
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("rejeicao");

    const QString mesmo = QStringLiteral("<CPF>%1</CPF>").arg(cpfDoConsumidor());
    const QString v7 = QStringLiteral("0.07");
    const QString v8 = QStringLiteral("0.08");
    // 1800 seconds is still inside the 30-minute window and 1801 is past it.
    QTest::newRow("no limite dos 30 minutos") << 1800 << "última" << false << mesmo << false << v7 << "07000" << "0000";
    QTest::newRow("depois dos 30 minutos") << 1801 << "última" << false << mesmo << false << v7 << "07007" << "1412";
    QTest::newRow("já cancelada") << 0 << "última" << false << mesmo << true << v7 << "07007" << "1218";
    QTest::newRow("não é a última") << 0 << "anterior" << false << mesmo << false << v7 << "07007" << "1412";
    QTest::newRow("dígito errado") << 0 << "dígito errado" << false << mesmo << false << v7 << "07002" << "0000";
    QTest::newRow("chCanc diferente") << 0 << "última" << true << mesmo << false << v7 << "07007" << "1270";
    // With version 0.07 an empty dest is accepted but a different CPF is refused with 1232.
    // Version 0.08 behaves the same with a different CNPJ.
    QTest::newRow("outro consumidor, 0.07") << 0 << "última" << false << "<CPF>98765432100</CPF>" << false << v7
                                            << "07007" << "1232";
    QTest::newRow("dest vazio, 0.07") << 0 << "última" << false << "" << false << v7 << "07000" << "0000";
    QTest::newRow("mesmo consumidor, 0.08") << 0 << "última" << false << mesmo << false << v8 << "07000" << "0000";
    QTest::newRow("dest vazio, 0.08") << 0 << "última" << false << "" << false << v8 << "07000" << "0000";
    QTest::newRow("outro consumidor, 0.08") << 0 << "última" << false << "<CNPJ>11222333000181</CNPJ>" << false << v8
                                            << "07007" << "1232";
}

void TesteEquipamento::cancelamento()
{
    QFETCH(int, segundos);
    QFETCH(QString, qual);
    QFETCH(bool, chCancDiferente);
    QFETCH(QString, consumidor);
    QFETCH(bool, jaCancelada);
    QFETCH(QString, versao);
    QFETCH(QString, codigo);
    QFETCH(QString, rejeicao);
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    sat.ativaEVincula();
    // Two sales, so there is an earlier key and a last one to choose between.
    const QString anterior = sat.vende(versao).value(8);
    const QString ultima = sat.vende(versao).value(8);
    QString chave = qual == QLatin1String("anterior") ? anterior : ultima;
    if (qual == QStringLiteral("dígito errado"))
        chave.replace(chave.size() - 1, 1, QString::number((chave.right(1).toInt() + 1) % 10));
    // The prior cancel happens before the clock moves, inside the window.
    if (jaCancelada)
        QCOMPARE(sat.chama("CancelarUltimaVenda", {DadosDeTeste::codigo(), ultima, QString::fromUtf8(CancelamentoDeTeste(ultima).xml())})
                     .value(1),
                 QStringLiteral("07000"));
    sat.adianta(segundos);
    // chCanc in the cancel XML can differ from the key argument, which the chCanc row uses to send
    // the earlier key.
    CancelamentoDeTeste pedido(chCancDiferente ? anterior : chave);
    pedido.consumidor = consumidor;
    const QStringList resposta = sat.chama("CancelarUltimaVenda", {DadosDeTeste::codigo(), chave, QString::fromUtf8(pedido.xml())});

    QCOMPARE(resposta.value(1), codigo);
    QCOMPARE(resposta.value(2), rejeicao);
    // Refusals carry 6 fields and nothing else to check.
    if (codigo != QLatin1String("07000")) {
        QCOMPARE(resposta.size(), 6);
        return;
    }
    QCOMPARE(resposta.size(), 12);
    QVERIFY(ChaveDeAcesso::valida(resposta.at(8)));
    QVERIFY(resposta.at(8) != chave);
    // The cancel is the third CF-e emitted, after the two sales, so it gets number 000003 and a
    // key of its own.
    QCOMPARE(resposta.at(8).mid(34, 6), QStringLiteral("000003"));
    // Field 9 repeats the cancelled total and field 10, the consumer, is empty.
    QCOMPARE(resposta.mid(9, 2), (QStringList{"13.00", QString()}));
    QDomDocument cfe;
    const QDomElement infCFe = cfeDa(resposta, &cfe);
    QCOMPARE(cfe.documentElement().tagName(), QStringLiteral("CFeCanc"));
    // chCanc names the cancelled sale while Id is the new cancel key.
    QCOMPARE(infCFe.attribute(QStringLiteral("chCanc")), chave);
    QCOMPARE(infCFe.attribute(QStringLiteral("Id")), resposta.at(8));
    QCOMPARE(textoEm(infCFe, "total/vCFe"), QStringLiteral("13.00"));
    // O equipamento põe o emitente completo; o consumidor fica só no CF-e da venda, também quando o
    // pedido repetiu o documento dele.
    QCOMPARE(textoEm(infCFe, "emit/xNome"), QStringLiteral("EMPRESA DE TESTE LTDA"));
    QCOMPARE(textoEm(infCFe, "emit/enderEmit/CEP"), QStringLiteral("01001000"));
    const QDomElement dest = infCFe.firstChildElement(QStringLiteral("dest"));
    QVERIFY(!dest.isNull() && !dest.hasChildNodes());
    // O QR code é assinado com o que o documento traz: o consumidor é o "dest" vazio, e quem só
    // tem o cancelamento confere a assinatura.
    const QString conteudoDoQr = QStringList{infCFe.attribute(QStringLiteral("Id")).mid(3),
                                             textoEm(infCFe, "ide/dEmi") + textoEm(infCFe, "ide/hEmi"),
                                             textoEm(infCFe, "total/vCFe"), QString(), textoEm(infCFe, "ide/signAC")}
                                     .join(QLatin1Char('|'));
    QCOMPARE(textoEm(infCFe, "ide/assinaturaQRCODE"), AssinaturaSimulada::de(conteudoDoQr.toUtf8()));
}

void TesteEquipamento::statusDoMfeComRedes()
{
    EquipamentoEmTeste mfe(true);
    QVERIFY(mfe.inicia());
    mfe.ativaEVincula();
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QString wifi = declaracao + "<config><tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy>"
                                      "<SSID>LOJA</SSID><codigo>segredo123</codigo><seg>WPA2</seg></config>";
    const QString cabo = declaracao + "<config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan><lanIP>10.1.2.3</lanIP>"
                                      "<lanMask>255.255.0.0</lanMask><lanGW>10.1.0.1</lanGW><lanDNS1>8.8.8.8</lanDNS1>"
                                      "<lanDNS2>1.1.1.1</lanDNS2><proxy>0</proxy></config>";
    // Four interface slots separated by pipes: WiFi in the first, cable in the second, the last
    // two empty.
    QCOMPARE(mfe.chama("ConfigurarInterfaceDeRedeMFE", {codigo(), wifi + "|" + cabo + "||"}).value(1), QStringLiteral("12000"));

    const QStringList status = mfe.chama("ConsultarStatusOperacionalMFE", {codigo()});
    // The MF-e status has 58 fields, against 28 for the SAT-style query below.
    QCOMPARE(status.size(), 58);
    QCOMPARE(status.at(1), QStringLiteral("10000"));
    QCOMPARE(status.mid(6, 4), (QStringList{"IPFIX", "010.001.002.003", status.at(8), "255.255.000.000"}));
    // Field 29 is the UF 23 that ativaEVincula used for the MF-e.
    QCOMPARE(status.mid(28, 2), (QStringList{"2", "23"}));
    QVERIFY(status.at(33).startsWith(declaracao + "<config><tipoInter>WIFI</tipoInter>"));
    // The stored WiFi configuration comes back without its password.
    QVERIFY(!status.at(33).contains("segredo123"));
    QVERIFY(status.at(34).contains("<tipoInter>ETHE</tipoInter>"));
    // The two empty slots come back empty.
    QCOMPARE(status.mid(35, 2), (QStringList{QString(), QString()}));
    QVERIFY(status.at(56).startsWith(declaracao + "<redes><rede>"));
    QCOMPARE(mfe.chama("ConsultarStatusOperacional", {codigo()}).size(), 28);
    QCOMPARE(mfe.chama("ReiniciarMFE", {codigo()}).value(1), QStringLiteral("20000"));
    // A configuration with every slot empty is refused, and so is one with four cable
    // configurations.
    QCOMPARE(mfe.chama("ConfigurarInterfaceDeRedeMFE", {codigo(), "|||"}).value(1), QStringLiteral("12002"));
    QCOMPARE(mfe.chama("ConfigurarInterfaceDeRedeMFE", {codigo(), cabo + "|" + cabo + "|" + cabo + "|" + cabo + "|"}).value(1),
             QStringLiteral("12002"));
}

void TesteEquipamento::configuracaoDeRede_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("esperado");
    // The UTF-8 declaration that starts the built configurations.
    const QString d = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QString fixo = QStringLiteral("<tipoLan>IPFIX</tipoLan><lanIP>10.0.0.5</lanIP><lanMask>255.0.0.0</lanMask>"
                                        "<lanGW>10.0.0.1</lanGW><lanDNS1>10.0.0.1</lanDNS1><lanDNS2></lanDNS2>");
    QTest::newRow("cabo DHCP") << "00000000" << redeCabeada() << "12000";
    QTest::newRow("cabo IPFIX") << "00000000" << d + "<config><tipoInter>ETHE</tipoInter>" + fixo + "</config>" << "12000";
    QTest::newRow("PPPoE") << "00000000"
                           << d + "<config><tipoInter>ETHE</tipoInter><tipoLan>PPPoE</tipoLan><usuario>u</usuario>"
                                  "<senha>s</senha></config>"
                           << "12000";
    // The equipment is not activated, so only the factory code is accepted and any other gets
    // 12001.
    QTest::newRow("código errado") << "12345678" << redeCabeada() << "12001";
    QTest::newRow("vazia") << "00000000" << "" << "12002";
    QTest::newRow("IPFIX sem gateway") << "00000000"
                                       << d + "<config><tipoInter>ETHE</tipoInter>" + QString(fixo).remove("<lanGW>10.0.0.1</lanGW>")
                                              + "</config>"
                                       << "12002";
    QTest::newRow("IP impossível") << "00000000"
                                   << d + "<config><tipoInter>ETHE</tipoInter>" + QString(fixo).replace("10.0.0.5", "300.0.0.5")
                                          + "</config>"
                                   << "12002";
    // The tipoLan value is case-sensitive.
    QTest::newRow("dhcp minúsculo") << "00000000" << QString(redeCabeada()).replace("DHCP", "dhcp") << "12002";
    // An SSID of 33 characters is refused.
    QTest::newRow("SSID de 33") << "00000000"
                                << d + "<config><tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><SSID>" + QString(33, 'x')
                                       + "</SSID></config>"
                                << "12002";
    // Turning the proxy on without giving its address is refused.
    QTest::newRow("proxy sem endereço") << "00000000"
                                        << QString(redeCabeada()).replace("<proxy>0</proxy>", "<proxy>1</proxy>") << "12002";
    // The modem interface is refused on a SAT, since this equipment is built with mfe false.
    QTest::newRow("modem num SAT") << "00000000"
                                   << d + "<config><tipoInter>GPR1</tipoInter><tipoLan>DHCP</tipoLan></config>" << "12002";
}

// Antes da ativação a rede se configura com o código de fábrica.
void TesteEquipamento::configuracaoDeRede()
{
    QFETCH(QString, codigo);
    QFETCH(QString, config);
    QFETCH(QString, esperado);
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    const QStringList resposta = sat.chama("ConfigurarInterfaceDeRede", {codigo, config});
    QCOMPARE(resposta.value(1), esperado);
    QCOMPARE(resposta.size(), 5);
    if (config.contains("IPFIX") && esperado == QLatin1String("12000")) {
        const QStringList status = sat.chama("ConsultarStatusOperacional", {codigo});
        QCOMPARE(status.mid(6, 2), (QStringList{"IPFIX", "010.000.000.005"}));
    }
}

void TesteEquipamento::documentoHostil_data()
{
    QTest::addColumn<QString>("raiz");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("aceito");
    // Entity b expands to eight copies of a's 16 characters, 128 characters per use, so any DTD
    // here can inflate the text.
    const QString dtd = QStringLiteral("<!DOCTYPE config [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>");
    const QString cabo = QStringLiteral("<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy></config>");
    // Com BOM, em little-endian; sem BOM, em big-endian, que o leitor reconhece pelo "<?xml".
    const auto utf16 = [](const QString &texto, bool comBom = true) {
        QTextCodec *codec = QTextCodec::codecForName(comBom ? "UTF-16LE" : "UTF-16BE");
        // makeEncoder hands back an encoder that the caller owns, so unique_ptr frees it.
        const std::unique_ptr<QTextEncoder> codificador(codec->makeEncoder(QTextCodec::IgnoreHeader));
        return (comBom ? QByteArray("\xff\xfe", 2) : QByteArray()) + codificador->fromUnicode(texto);
    };
    const QString declaracao16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    // Over 50 000 nested <a> elements, deep enough to exhaust a recursive reader.
    const QByteArray fundo = "<a>" + QByteArray("<a>").repeated(50000) + QByteArray("</a>").repeated(50000) + "</a>";

    // Plain UTF-16 with a BOM must still be read, so the refusals below come from the DTD, depth
    // or size and not from the encoding.
    QTest::newRow("rede em UTF-16") << "config" << utf16(declaracao16 + cabo) << true;
    QTest::newRow("rede em UTF-16 com DTD e entidades")
        << "config" << utf16(declaracao16 + dtd + QString(cabo).replace("</config>", "<obs>&b;</obs></config>")) << false;
    QTest::newRow("rede em UTF-16 sem BOM, com DTD")
        << "config" << utf16(declaracao16 + dtd + cabo, false) << false;
    QTest::newRow("rede com 50 mil níveis") << "config" << QByteArray(cabo.toUtf8()).replace("</config>", fundo + "</config>")
                                            << false;
    // Eight <a> inside config make 9 levels counting the root, and that is already refused for a
    // network configuration.
    QTest::newRow("rede com 9 níveis")
        << "config"
        << QByteArray(cabo.toUtf8()).replace("</config>", QByteArray("<a>").repeated(8) + QByteArray("</a>").repeated(8) + "</config>")
        << false;
    // 20 KiB of text is over the size accepted for a network configuration.
    QTest::newRow("rede de 20 KiB")
        << "config" << QByteArray(cabo.toUtf8()).replace("</config>", "<obs>" + QByteArray(20 * 1024, 'x') + "</obs></config>")
        << false;
    // The sale reader gets the same deep nesting and DTD tests under the CFe root.
    QTest::newRow("venda com 50 mil níveis") << "CFe" << "<CFe>" + fundo + "</CFe>" << false;
    QTest::newRow("venda em UTF-16 com DTD")
        << "CFe" << utf16(declaracao16 + QString(dtd).replace("config", "CFe") + "<CFe>&b;</CFe>") << false;
}

// Aninhamento sem fim, DTD em qualquer codificação e tamanho fora de medida são recusados antes
// de o documento ser montado; a leitura em UTF-16 continua valendo.
void TesteEquipamento::documentoHostil()
{
    QFETCH(QString, raiz);
    QFETCH(QByteArray, xml);
    QFETCH(bool, aceito);
    QString guardado;
    QDomDocument documento;
    // The root picks the reader: network configuration with what it would store, or a generic
    // document with the expected root.
    const bool lido = raiz == QLatin1String("config") ? ConfiguracaoDeRede::le(xml, false, &guardado)
                                                      : DocumentoXml::le(xml, raiz, &documento);
    QCOMPARE(lido, aceito);
    // Whatever was stored, even on refusal, stays under 1024 characters, so a hostile document
    // cannot grow the saved text.
    QVERIFY(guardado.size() < 1024);
}

// Os valores vão sem escape: uma senha pode trazer marcação, e uma senha pode vir dentro de outro
// campo. Nada disso é guardado às claras, e campos que não são de rede não são guardados.
void TesteEquipamento::senhaAninhadaMascarada()
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><tipoInter>ETHE</tipoInter>"
                           "<tipoLan>PPPoE</tipoLan><usuario>joao<senha>oculta1</senha></usuario>"
                           "<senha>s<b>oculta2</b></senha><proxy>0</proxy><extra>sobra</extra></config>";
    QString guardado;
    // Every credential is replaced by eight asterisks, markup included, and the field that is not
    // a network setting is dropped.
    QVERIFY(ConfiguracaoDeRede::le(xml, false, &guardado));
    QCOMPARE(guardado, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><tipoInter>ETHE</tipoInter>"
                                      "<tipoLan>PPPoE</tipoLan><usuario>********</usuario><senha>********</senha>"
                                      "<proxy>0</proxy></config>"));
    // The masked text is still readable for the interface type.
    QCOMPARE(ConfiguracaoDeRede::tipoDaInterface(guardado), QStringLiteral("ETHE"));
}

void TesteEquipamento::consultaNumeroSessao()
{
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    // Before activation the session query with the factory code answers 11002.
    QCOMPARE(sat.chamaNaSessao(700, "ConsultarNumeroSessao", {"00000000", "1"}).value(1), QStringLiteral("11002"));
    sat.ativaEVincula();
    // The replies to sessions 500 and 501 are kept, and the queries below must return them field
    // for field.
    const QStringList consulta = sat.chamaNaSessao(500, "ConsultarSAT", {});
    const QStringList venda = sat.chamaNaSessao(501, "EnviarDadosVenda", {codigo(), ::venda()});
    QCOMPARE(sat.chamaNaSessao(502, "ConsultarNumeroSessao", {codigo(), "501"}), venda);
    QCOMPARE(sat.chamaNaSessao(503, "ConsultarNumeroSessao", {codigo(), "500"}), consulta);
    // A session that was never used gets 11003, and a wrong code gets 11001.
    QCOMPARE(sat.chamaNaSessao(504, "ConsultarNumeroSessao", {codigo(), "777"}).value(1), QStringLiteral("11003"));
    QCOMPARE(sat.chamaNaSessao(505, "ConsultarNumeroSessao", {"Errado123", "500"}).value(1), QStringLiteral("11001"));
    // Uma sessão repetida não é recusada: a resposta nova toma o lugar da antiga.
    QCOMPARE(sat.chamaNaSessao(500, "BloquearSAT", {codigo()}).value(1), QStringLiteral("16000"));
    QCOMPARE(sat.chamaNaSessao(506, "ConsultarNumeroSessao", {codigo(), "500"}).value(1), QStringLiteral("16000"));
}

void TesteEquipamento::chamadaQuebrada_data()
{
    QTest::addColumn<QByteArray>("funcao");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("resposta");
    // Encodes a list as the call body, with the session first, the same way chamaNaSessao does.
    auto corpo = [](const QList<QByteArray> &argumentos) { return ArgumentosDaChamada::codifica(argumentos); };
    const QByteArray cod = codigo().toUtf8();
    // When the body decodes, the session is echoed padded to six digits, and an unknown command
    // gets 99099.
    QTest::newRow("comando desconhecido") << QByteArray("Inventado") << corpo({"12"}) << "000012|99099|Erro desconhecido||";
    QTest::newRow("chamada do MF-e num SAT") << QByteArray("ReiniciarMFE") << corpo({"13", cod})
                                            << "000013|99099|Erro desconhecido||";
    // When the body does not decode or the session is not up to six digits, the session shows as
    // 000000 and the code is the command's family followed by 099.
    QTest::newRow("corpo ilegível") << QByteArray("ConsultarSAT") << QByteArray("5:abc,") << "000000|08099|Erro desconhecido||";
    QTest::newRow("corpo vazio") << QByteArray("ConsultarSAT") << QByteArray() << "000000|08099|Erro desconhecido||";
    QTest::newRow("sessão com letras") << QByteArray("ConsultarSAT") << corpo({"12a"}) << "000000|08099|Erro desconhecido||";
    QTest::newRow("sessão de 7 algarismos") << QByteArray("ConsultarSAT") << corpo({"1000000"})
                                            << "000000|08099|Erro desconhecido||";
    // Here the session is valid, so it is echoed even though the call fails on its arguments.
    QTest::newRow("argumento a mais") << QByteArray("ConsultarSAT") << corpo({"7", "x"}) << "000007|08099|Erro desconhecido||";
    // The sale family's reply has an extra 0000 field before the message.
    QTest::newRow("argumento a menos, família com CCCC")
        << QByteArray("EnviarDadosVenda") << corpo({"8", cod}) << "000008|06099|0000|Erro desconhecido||";
    QTest::newRow("inteiro com letras") << QByteArray("AtivarSAT") << corpo({"9", "1x", cod, "61099008000141", "35"})
                                        << "000009|04099|Erro desconhecido||";
    // Subcommand 4 is outside the accepted values, as is exchange option 3 below.
    QTest::newRow("subcomando 4") << QByteArray("AtivarSAT") << corpo({"9", "4", cod, "61099008000141", "35"})
                                  << "000009|04099|Erro desconhecido||";
    QTest::newRow("opção de troca 3") << QByteArray("TrocarCodigoDeAtivacao") << corpo({"10", cod, "3", cod, cod})
                                      << "000010|18099|Erro desconhecido||";
}

void TesteEquipamento::chamadaQuebrada()
{
    QFETCH(QByteArray, funcao);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, resposta);
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    // Calls responde directly so the raw body reaches the equipment unencoded, and compares the
    // whole reply text without splitting it.
    QCOMPARE(QString::fromUtf8(sat.equipamento().responde(funcao, corpo)), resposta);
}

void TesteEquipamento::logCresceNoFormato()
{
    EquipamentoEmTeste sat;
    QVERIFY(sat.inicia());
    sat.ativaEVincula();
    // Field 5 of ExtrairLogs carries the log in base64.
    auto extraiLog = [&sat] {
        return QString::fromUtf8(QByteArray::fromBase64(sat.chama("ExtrairLogs", {codigo()}).value(5).toLatin1()));
    };
    const QStringList antes = extraiLog().split(QLatin1Char('\n'));
    const QString chave = sat.vende().value(8);
    const QString depois = extraiLog();
    const QStringList linhas = depois.split(QLatin1Char('\n'));
    QVERIFY(linhas.size() > antes.size());
    // The log only grows: the earlier lines stay unchanged at its start.
    QCOMPARE(linhas.mid(0, antes.size()), antes);
    // Each line has a 14-digit stamp, a direction, a level and a non-empty message without pipes.
    const QRegularExpression formato(QStringLiteral("^[0-9]{14}\\|(SAT|SAT-SEFAZ|SEFAZ-SAT|AC-SAT|SAT-AC)\\|(info|erro)\\|[^|]+$"));
    for (const QString &linha : linhas)
        QVERIFY2(formato.match(linha).hasMatch(), qPrintable(linha));
    // The sale's key appears in the log, but the activation code never does.
    QVERIFY(depois.contains(chave));
    QVERIFY(!depois.contains(codigo()));
}
