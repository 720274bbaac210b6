/*
 * Builds test documents that each differ from a valid one in a single place. vendaValida and
 * cancelamentoValido fill fixed templates with the DadosDeTeste values. falhas lists the cases,
 * each a text substitution from de to para with the expected code and element path. documento
 * applies one case to the matching valid document. The valid sale has five items using different
 * ICMS, PIS, COFINS and ISSQN groups, so each case can target a group that appears in only one
 * place.
 */
#include "DocumentosComFalha.h"

#include "DadosDeTeste.h"

namespace DocumentosComFalha {

namespace {

// Placeholders: %1 is the software house CNPJ, %2 the signAC and %3 the contributor CNPJ.
// documento replaces only the first occurrence of a case's text, so values repeated in this
// template, such as Orig, CST or vBC, are reached by cases that include neighbouring tags. An
// example is "<vBC>9.98</vBC><pPIS>", which hits the PIS base but not the COFINS base with the
// same value.
const QString venda = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<CFe><infCFe versaoDadosEnt=\"0.07\">\n"
    "<ide><CNPJ>%1</CNPJ><signAC>%2</signAC><numeroCaixa>001</numeroCaixa></ide>\n"
    "<emit><CNPJ>%3</CNPJ><IE>111111111111</IE><IM>123456</IM><cRegTribISSQN>1</cRegTribISSQN>"
    "<indRatISSQN>N</indRatISSQN></emit>\n"
    "<dest><CNPJ>11222333000181</CNPJ><xNome>Mercearia Cliente</xNome></dest>\n"
    "<entrega><xLgr>Rua das Flores</xLgr><nro>100</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun><UF>SP</UF></entrega>\n"
    "<det nItem=\"1\"><prod><cProd>001</cProd><cEAN>7891000315507</cEAN><xProd>Leite</xProd><NCM>04012010</NCM>"
    "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>4.99</vUnCom><indRegra>A</indRegra>"
    "<vDesc>0.10</vDesc><vOutro>0.05</vOutro></prod>"
    "<imposto><vItem12741>1.00</vItem12741><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>"
    "<PIS><PISAliq><CST>01</CST><vBC>9.98</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>"
    "<COFINS><COFINSAliq><CST>01</CST><vBC>9.98</vBC><pCOFINS>0.0760</pCOFINS></COFINSAliq></COFINS></imposto></det>\n"
    "<det nItem=\"2\"><prod><cProd>002</cProd><xProd>Pao</xProd><CFOP>5102</CFOP><uCom>KG</uCom><qCom>0.5000</qCom>"
    "<vUnCom>13.00</vUnCom><indRegra>T</indRegra></prod>"
    "<imposto><ICMS><ICMS40><Orig>1</Orig><CST>40</CST></ICMS40></ICMS>"
    "<PIS><PISQtde><CST>03</CST><qBCProd>0.5000</qBCProd><vAliqProd>0.10</vAliqProd></PISQtde></PIS>"
    "<COFINS><COFINSOutr><CST>99</CST><vBC>6.50</vBC><pCOFINS>0.0300</pCOFINS></COFINSOutr></COFINS></imposto></det>\n"
    "<det nItem=\"3\"><prod><cProd>003</cProd><xProd>Montagem</xProd><CFOP>5933</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
    "<vUnCom>5.00</vUnCom><indRegra>A</indRegra></prod>"
    "<imposto><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
    "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>2.00</vAliq><cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>"
    "</imposto></det>\n"
    "<det nItem=\"4\"><prod><cProd>004</cProd><xProd>Biscoito</xProd><CFOP>5405</CFOP><uCom>PCT</uCom><qCom>1.0000</qCom>"
    "<vUnCom>3.50</vUnCom><indRegra>A</indRegra></prod>"
    "<imposto><ICMS><ICMSSN102><Orig>2</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
    "<PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS></imposto></det>\n"
    "<det nItem=\"5\"><prod><cProd>005</cProd><xProd>Sabonete</xProd><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
    "<vUnCom>2.00</vUnCom><indRegra>A</indRegra></prod>"
    "<imposto><ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>1.25</pICMS></ICMSSN900></ICMS>"
    "<PIS><PISOutr><CST>99</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.05</vAliqProd></PISOutr></PIS>"
    "<COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS></imposto></det>\n"
    "<total><vCFeLei12741>1.00</vCFeLei12741><DescAcrEntr><vDescSubtot>0.05</vDescSubtot></DescAcrEntr></total>\n"
    "<pgto><MP><cMP>01</cMP><vMP>10.00</vMP></MP><MP><cMP>03</cMP><vMP>20.00</vMP><cAdmC>001</cAdmC></MP></pgto>\n"
    "<infAdic><infCpl>Obrigado pela preferencia</infCpl></infAdic>\n"
    "</infCFe></CFe>\n");

// Placeholders: %1 is the chCanc key, %2 the software house CNPJ and %3 the signAC. emit, dest,
// total and infAdic are present but empty, which the "emit preenchido" and "sem total" cases rely
// on.
const QString cancelamento = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<CFeCanc><infCFe chCanc=\"%1\">"
    "<ide><CNPJ>%2</CNPJ><signAC>%3</signAC><numeroCaixa>001</numeroCaixa></ide>"
    "<emit/><dest/><total/><infAdic/></infCFe></CFeCanc>\n");

// Builds a sale case. The fields follow Falha's order: name, cancellation flag, text to find,
// replacement, expected code and element path.
Falha venda_(const QString &nome, const QString &de, const QString &para, const QString &codigo, const QString &elemento)
{
    return Falha{nome, false, de, para, codigo, elemento};
}

// Same as venda_, except the case is marked so documento starts from the cancellation.
Falha cancelamento_(const QString &nome, const QString &de, const QString &para, const QString &codigo,
                    const QString &elemento)
{
    Falha falha = venda_(nome, de, para, codigo, elemento);
    falha.cancelamento = true;
    return falha;
}

} // namespace

QByteArray vendaValida()
{
    // The arguments fill %1 to %3 in the order listed for the template.
    return venda.arg(DadosDeTeste::cnpjSoftwareHouse(), DadosDeTeste::assinaturaAC(), DadosDeTeste::cnpjContribuinte())
        .toUtf8();
}

QString chaveDoCancelamento()
{
    // The key is "CFe" followed by 44 digits. Two cancellation cases alter its last digit and its
    // prefix.
    return QStringLiteral("CFe35261261099008000141599000040190000421234568");
}

QByteArray cancelamentoValido()
{
    // The key fills chCanc, and the same software house CNPJ and signAC used by the sale go into
    // ide.
    return cancelamento.arg(chaveDoCancelamento(), DadosDeTeste::cnpjSoftwareHouse(), DadosDeTeste::assinaturaAC())
        .toUtf8();
}

// Each case's de must occur in the valid document, and its first occurrence must be the intended
// spot. Element paths index repeated elements from 1, as in det[2] or MP[1], and mark attributes
// with @. Some cases leave the code empty and give only the element.
QList<Falha> falhas()
{
    // Several texts embed the current DadosDeTeste values, such as the software house CNPJ after
    // <ide> and the contributor CNPJ after <emit>. If those values change, these cases no longer
    // find their text. "fora de ordem" swaps uCom and qCom of item 1. "signAC longa" adds one
    // character before the signature. "acréscimo no subtotal" replaces the discount with a
    // negative surcharge. The first cancellation case matches the closing quote, so only the
    // chCanc attribute changes.
    return {
        // Forma do documento
        venda_("mal formado", "</infCFe></CFe>", "</infCFe>", "1999", ""),
        venda_("preenchido pelo equipamento", "<numeroCaixa>001</numeroCaixa></ide>",
               "<numeroCaixa>001</numeroCaixa><assinaturaQRCODE>x</assinaturaQRCODE></ide>", "1999", "ide/assinaturaQRCODE"),
        venda_("atributo do equipamento", "versaoDadosEnt=\"0.07\"", "versaoDadosEnt=\"0.07\" versao=\"0.07\"", "1999",
               "infCFe/@versao"),
        venda_("fora de ordem", "<uCom>UN</uCom><qCom>2.0000</qCom>", "<qCom>2.0000</qCom><uCom>UN</uCom>", "1999",
               "det[1]/prod/uCom"),
        venda_("elemento desconhecido", "<xProd>Pao</xProd>", "<xProd>Pao</xProd><xObs>fresco</xObs>", "1999",
               "det[2]/prod/xObs"),
        venda_("versão fora do formato", "versaoDadosEnt=\"0.07\"", "versaoDadosEnt=\"7\"", "1004",
               "infCFe/@versaoDadosEnt"),
        // Obrigatórios, quantidades e escolhas
        venda_("sem uCom", "<uCom>KG</uCom>", "", "1999", "det[2]/prod/uCom"),
        venda_("sem PIS", "<PIS><PISNT><CST>07</CST></PISNT></PIS>", "", "1999", "det[3]/imposto/PIS"),
        venda_("dois grupos de ICMS", "<ICMS40><Orig>1</Orig><CST>40</CST></ICMS40>",
               "<ICMS40><Orig>1</Orig><CST>40</CST></ICMS40><ICMS40><Orig>1</Orig><CST>41</CST></ICMS40>", "1999",
               "det[2]/imposto/ICMS/ICMS40"),
        venda_("sem IE", "<IE>111111111111</IE>", "", "1229", "emit/IE"),
        venda_("IE zerada", "<IE>111111111111</IE>", "<IE>000000000000</IE>", "1229", "emit/IE"),
        venda_("cProd em branco", "<cProd>002</cProd>", "<cProd> </cProd>", "1459", "det[2]/prod/cProd"),
        venda_("xProd em branco", "<xProd>Pao</xProd>", "<xProd>  </xProd>", "1461", "det[2]/prod/xProd"),
        venda_("uCom em branco", "<uCom>KG</uCom>", "<uCom> </uCom>", "1463", "det[2]/prod/uCom"),
        venda_("CNPJ e CPF do consumidor", "<CNPJ>11222333000181</CNPJ>",
               "<CNPJ>11222333000181</CNPJ><CPF>12345678909</CPF>", "", "dest"),
        venda_("desconto e acréscimo no subtotal", "<vDescSubtot>0.05</vDescSubtot>",
               "<vDescSubtot>0.05</vDescSubtot><vAcresSubtot>0.05</vAcresSubtot>", "", "total/DescAcrEntr"),
        venda_("par misturado no COFINSOutr", "<vBC>6.50</vBC><pCOFINS>0.0300</pCOFINS>",
               "<vBC>6.50</vBC><vAliqProd>0.03</vAliqProd>", "", "det[2]/imposto/COFINS/COFINSOutr"),
        // Tamanhos e formatos
        venda_("xProd longo demais", "<xProd>Pao</xProd>", QStringLiteral("<xProd>%1</xProd>").arg(QString(121, QLatin1Char('P'))), "1999",
               "det[2]/prod/xProd"),
        venda_("numeroCaixa curto", "<numeroCaixa>001</numeroCaixa>", "<numeroCaixa>1</numeroCaixa>", "1999",
               "ide/numeroCaixa"),
        venda_("signAC longa", "<signAC>", "<signAC>x", "1455", "ide/signAC"),
        venda_("qCom com três casas", "<qCom>0.5000</qCom>", "<qCom>0.500</qCom>", "1999", "det[2]/prod/qCom"),
        venda_("UF da entrega", "<UF>SP</UF>", "<UF>XX</UF>", "1999", "entrega/UF"),
        venda_("cServTribMun em branco", "<cNatOp>01</cNatOp>", "<cServTribMun> </cServTribMun><cNatOp>01</cNatOp>",
               "1509", "det[3]/imposto/ISSQN/cServTribMun"),
        // Dígitos verificadores
        venda_("CNPJ da software house", "<ide><CNPJ>16716114000172</CNPJ>", "<ide><CNPJ>16716114000173</CNPJ>", "1224",
               "ide/CNPJ"),
        venda_("CNPJ do emitente", "<emit><CNPJ>61099008000141</CNPJ>", "<emit><CNPJ>61099008000142</CNPJ>", "1207",
               "emit/CNPJ"),
        venda_("CNPJ do consumidor", "<CNPJ>11222333000181</CNPJ>", "<CNPJ>11222333000182</CNPJ>", "1235", "dest/CNPJ"),
        venda_("consumidor é o emitente", "<CNPJ>11222333000181</CNPJ>", "<CNPJ>61099008000141</CNPJ>", "1235",
               "dest/CNPJ"),
        venda_("CNPJ do consumidor zerado", "<CNPJ>11222333000181</CNPJ>", "<CNPJ>00000000000000</CNPJ>", "1235",
               "dest/CNPJ"),
        venda_("CPF do consumidor", "<CNPJ>11222333000181</CNPJ>", "<CPF>12345678900</CPF>", "1237", "dest/CPF"),
        venda_("GTIN", "<cEAN>7891000315507</cEAN>", "<cEAN>7891000315508</cEAN>", "1460", "det[1]/prod/cEAN"),
        // Numeração e tabelas de códigos
        venda_("itens fora da sequência", "<det nItem=\"2\">", "<det nItem=\"3\">", "1019", "det[2]/@nItem"),
        venda_("CFOP de entrada", "<CFOP>5933</CFOP>", "<CFOP>1933</CFOP>", "1462", "det[3]/prod/CFOP"),
        venda_("origem", "<Orig>1</Orig>", "<Orig>9</Orig>", "1471", "det[2]/imposto/ICMS/ICMS40/Orig"),
        venda_("CST do ICMS00", "<CST>00</CST>", "<CST>10</CST>", "1472", "det[1]/imposto/ICMS/ICMS00/CST"),
        venda_("CST do ICMS40", "<CST>40</CST>", "<CST>20</CST>", "1475", "det[2]/imposto/ICMS/ICMS40/CST"),
        venda_("CSOSN do ICMSSN102", "<CSOSN>102</CSOSN>", "<CSOSN>101</CSOSN>", "1476",
               "det[4]/imposto/ICMS/ICMSSN102/CSOSN"),
        venda_("CSOSN do ICMSSN900", "<CSOSN>900</CSOSN>", "<CSOSN>901</CSOSN>", "1477",
               "det[5]/imposto/ICMS/ICMSSN900/CSOSN"),
        venda_("CST do PISAliq", "<PISAliq><CST>01</CST>", "<PISAliq><CST>03</CST>", "1478",
               "det[1]/imposto/PIS/PISAliq/CST"),
        venda_("CST do PISQtde", "<PISQtde><CST>03</CST>", "<PISQtde><CST>01</CST>", "1482",
               "det[2]/imposto/PIS/PISQtde/CST"),
        venda_("CST do PISNT", "<PISNT><CST>07</CST>", "<PISNT><CST>01</CST>", "1486", "det[3]/imposto/PIS/PISNT/CST"),
        venda_("CST do PISSN", "<PISSN><CST>49</CST>", "<PISSN><CST>99</CST>", "1487", "det[4]/imposto/PIS/PISSN/CST"),
        venda_("CST do PISOutr", "<PISOutr><CST>99</CST>", "<PISOutr><CST>49</CST>", "1488",
               "det[5]/imposto/PIS/PISOutr/CST"),
        venda_("CST do COFINSAliq", "<COFINSAliq><CST>01</CST>", "<COFINSAliq><CST>99</CST>", "1490",
               "det[1]/imposto/COFINS/COFINSAliq/CST"),
        venda_("CST do COFINSNT", "<COFINSNT><CST>07</CST>", "<COFINSNT><CST>49</CST>", "1498",
               "det[3]/imposto/COFINS/COFINSNT/CST"),
        venda_("CST do COFINSSN", "<COFINSSN><CST>49</CST>", "<COFINSSN><CST>07</CST>", "1499",
               "det[4]/imposto/COFINS/COFINSSN/CST"),
        venda_("CST do COFINSOutr", "<COFINSOutr><CST>99</CST>", "<COFINSOutr><CST>01</CST>", "1500",
               "det[2]/imposto/COFINS/COFINSOutr/CST"),
        venda_("regime especial do ISSQN", "<cRegTribISSQN>1</cRegTribISSQN>", "<cRegTribISSQN>6</cRegTribISSQN>", "1457",
               "emit/cRegTribISSQN"),
        venda_("rateio do ISSQN", "<indRatISSQN>N</indRatISSQN>", "<indRatISSQN>X</indRatISSQN>", "1507",
               "emit/indRatISSQN"),
        venda_("regra de cálculo", "<indRegra>T</indRegra>", "<indRegra>R</indRegra>", "1467", "det[2]/prod/indRegra"),
        venda_("natureza da operação do ISSQN", "<cNatOp>01</cNatOp>", "<cNatOp>09</cNatOp>", "1510",
               "det[3]/imposto/ISSQN/cNatOp"),
        venda_("incentivo fiscal", "<indIncFisc>2</indIncFisc>", "<indIncFisc>3</indIncFisc>", "1511",
               "det[3]/imposto/ISSQN/indIncFisc"),
        venda_("meio de pagamento", "<cMP>01</cMP>", "<cMP>06</cMP>", "1527", "pgto/MP[1]/cMP"),
        venda_("credenciadora", "<cAdmC>001</cAdmC>", "<cAdmC>035</cAdmC>", "1535", "pgto/MP[2]/cAdmC"),
        // Valores negativos
        venda_("quantidade", "<qCom>0.5000</qCom>", "<qCom>-0.5000</qCom>", "1464", "det[2]/prod/qCom"),
        venda_("valor unitário", "<vUnCom>13.00</vUnCom>", "<vUnCom>-13.00</vUnCom>", "1465", "det[2]/prod/vUnCom"),
        venda_("desconto do item", "<vDesc>0.10</vDesc>", "<vDesc>-0.10</vDesc>", "1468", "det[1]/prod/vDesc"),
        venda_("outras despesas", "<vOutro>0.05</vOutro>", "<vOutro>-0.05</vOutro>", "1469", "det[1]/prod/vOutro"),
        venda_("tributos do item", "<vItem12741>1.00</vItem12741>", "<vItem12741>-1.00</vItem12741>", "1534",
               "det[1]/imposto/vItem12741"),
        venda_("alíquota do ICMS", "<pICMS>18.00</pICMS>", "<pICMS>-18.00</pICMS>", "1473",
               "det[1]/imposto/ICMS/ICMS00/pICMS"),
        venda_("base do PIS", "<vBC>9.98</vBC><pPIS>", "<vBC>-9.98</vBC><pPIS>", "1479", "det[1]/imposto/PIS/PISAliq/vBC"),
        venda_("alíquota do PIS", "<pPIS>0.0165</pPIS>", "<pPIS>-0.0165</pPIS>", "1480",
               "det[1]/imposto/PIS/PISAliq/pPIS"),
        venda_("quantidade da base", "<qBCProd>0.5000</qBCProd>", "<qBCProd>-0.5000</qBCProd>", "1483",
               "det[2]/imposto/PIS/PISQtde/qBCProd"),
        venda_("alíquota do PIS em reais", "<vAliqProd>0.10</vAliqProd>", "<vAliqProd>-0.10</vAliqProd>", "1484",
               "det[2]/imposto/PIS/PISQtde/vAliqProd"),
        venda_("base da COFINS", "<vBC>9.98</vBC><pCOFINS>", "<vBC>-9.98</vBC><pCOFINS>", "1491",
               "det[1]/imposto/COFINS/COFINSAliq/vBC"),
        venda_("alíquota da COFINS", "<pCOFINS>0.0760</pCOFINS>", "<pCOFINS>-0.0760</pCOFINS>", "1492",
               "det[1]/imposto/COFINS/COFINSAliq/pCOFINS"),
        venda_("deduções do ISSQN", "<vDeducISSQN>0.00</vDeducISSQN>", "<vDeducISSQN>-1.00</vDeducISSQN>", "1503",
               "det[3]/imposto/ISSQN/vDeducISSQN"),
        venda_("tributos do cupom", "<vCFeLei12741>1.00</vCFeLei12741>", "<vCFeLei12741>-1.00</vCFeLei12741>", "1533",
               "total/vCFeLei12741"),
        venda_("desconto no subtotal", "<vDescSubtot>0.05</vDescSubtot>", "<vDescSubtot>-0.05</vDescSubtot>", "1073",
               "total/DescAcrEntr/vDescSubtot"),
        venda_("acréscimo no subtotal", "<vDescSubtot>0.05</vDescSubtot>", "<vAcresSubtot>-0.05</vAcresSubtot>", "1074",
               "total/DescAcrEntr/vAcresSubtot"),
        venda_("pagamento zerado", "<vMP>10.00</vMP>", "<vMP>0.00</vMP>", "1528", "pgto/MP[1]/vMP"),
        // ISSQN
        venda_("ISSQN sem inscrição municipal", "<IM>123456</IM>", "", "1501", "emit/IM"),
        venda_("alíquota do ISSQN", "<vAliq>2.00</vAliq>", "<vAliq>5.01</vAliq>", "1505", "det[3]/imposto/ISSQN/vAliq"),
        // Cancelamento
        cancelamento_("chave com dígito errado", "0421234568\"", "0421234567\"", "1270", "infCFe/@chCanc"),
        cancelamento_("chave sem CFe", "chCanc=\"CFe", "chCanc=\"", "1270", "infCFe/@chCanc"),
        cancelamento_("CNPJ da software house no cancelamento", "<CNPJ>16716114000172</CNPJ>",
                      "<CNPJ>16716114000171</CNPJ>", "1454", "ide/CNPJ"),
        cancelamento_("emit preenchido", "<emit/>", "<emit><CNPJ>61099008000141</CNPJ></emit>", "1999", "emit/CNPJ"),
        cancelamento_("sem total", "<total/>", "", "1999", "total"),
    };
}

QByteArray documento(const Falha &falha)
{
    // The case's flag picks the valid sale or the valid cancellation as the starting point.
    const QByteArray valido = falha.cancelamento ? cancelamentoValido() : vendaValida();
    QString texto = QString::fromUtf8(valido);
    // Only the first occurrence of de is replaced, so each case changes exactly one place.
    const int onde = texto.indexOf(falha.de);
    // Stops with the case name when de is not in the valid document, in builds where Q_ASSERT is
    // active.
    Q_ASSERT_X(onde >= 0, "DocumentosComFalha", qPrintable(falha.nome));
    // An empty para removes the text, which is how the "sem ..." cases drop an element.
    return texto.replace(onde, falha.de.size(), falha.para).toUtf8();
}

} // namespace DocumentosComFalha
