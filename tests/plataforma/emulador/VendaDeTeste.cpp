/*
 * Builds the XML documents the emulator tests send. VendaDeTeste concatenates its replaceable
 * string fields into a CFe sale, and CancelamentoDeTeste fills a fixed CFeCanc template. Both
 * constructors take the CNPJs, signature and CPF from DadosDeTeste, so a test only overrides the
 * field it wants to break.
 */
#include "VendaDeTeste.h"

#include "DadosDeTeste.h"

// The PIS and COFINS bases of 4.01 match item 1's 3 x 1.335 rounded. Item 2 uses ICMS40 and
// PIS/COFINS CST 07 with no bases, and its price of 10.00 is reduced by vDesc 1.00.
VendaDeTeste::VendaDeTeste()
    : cnpjSoftwareHouse(DadosDeTeste::cnpjSoftwareHouse())
    , assinaturaAC(DadosDeTeste::assinaturaAC())
    , cnpjEmitente(DadosDeTeste::cnpjContribuinte())
    , consumidor(QStringLiteral("<dest><CPF>%1</CPF><xNome>Fulano</xNome></dest>").arg(DadosDeTeste::cpfDoConsumidor()))
    , itens(QStringLiteral(
          "<det nItem=\"1\"><prod><cProd>1</cProd><cEAN>7891234567895</cEAN><xProd>Cafe</xProd><CFOP>5102</CFOP>"
          "<uCom>kg</uCom><qCom>3.0000</qCom><vUnCom>1.335</vUnCom><indRegra>A</indRegra></prod>"
          "<imposto><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>"
          "<PIS><PISAliq><CST>01</CST><vBC>4.01</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>"
          "<COFINS><COFINSAliq><CST>01</CST><vBC>4.01</vBC><pCOFINS>0.0760</pCOFINS></COFINSAliq></COFINS></imposto></det>"
          "<det nItem=\"2\"><prod><cProd>2</cProd><xProd>Pao</xProd><CFOP>5102</CFOP><uCom>un</uCom>"
          "<qCom>1.0000</qCom><vUnCom>10.00</vUnCom><indRegra>A</indRegra><vDesc>1.00</vDesc></prod>"
          "<imposto><ICMS><ICMS40><Orig>0</Orig><CST>40</CST></ICMS40></ICMS>"
          "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto></det>"))
    , total(QStringLiteral("<total><DescAcrEntr><vDescSubtot>0.01</vDescSubtot></DescAcrEntr></total>"))
    , pagamento(QStringLiteral("<pgto><MP><cMP>01</cMP><vMP>20.00</vMP></MP></pgto>"))
{
}

QByteArray VendaDeTeste::xml() const
{
    // Output order is fixed: declaration, ide, emit, then consumidor, itens, total, pagamento and
    // extra. An emptied field simply drops out of the document, and versao fills versaoDadosEnt.
    return (declaracao + QStringLiteral("<CFe><infCFe versaoDadosEnt=\"%1\">").arg(versao)
            + QStringLiteral("<ide><CNPJ>%1</CNPJ><signAC>%2</signAC><numeroCaixa>001</numeroCaixa></ide>")
                  .arg(cnpjSoftwareHouse, assinaturaAC)
            + QStringLiteral("<emit><CNPJ>%1</CNPJ><IE>111111111111</IE><IM>1</IM><indRatISSQN>N</indRatISSQN></emit>")
                  .arg(cnpjEmitente)
            + consumidor + itens + total + pagamento + extra + QStringLiteral("</infCFe></CFe>"))
        .toUtf8();
}

CancelamentoDeTeste::CancelamentoDeTeste(const QString &chaveComPrefixo)
    : chave(chaveComPrefixo)
    , cnpjSoftwareHouse(DadosDeTeste::cnpjSoftwareHouse())
    , assinaturaAC(DadosDeTeste::assinaturaAC())
    , consumidor(QStringLiteral("<CPF>%1</CPF>").arg(DadosDeTeste::cpfDoConsumidor()))
{
}

QByteArray CancelamentoDeTeste::xml() const
{
    // chave goes in verbatim as chCanc, so the caller passes it with its prefix. The four-string
    // arg replaces %1 to %4 in one pass, so a % sequence inside a value is not expanded again.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFeCanc>\n    <infCFe chCanc=\"%1\">\n"
                          "        <ide><CNPJ>%2</CNPJ><signAC>%3</signAC><numeroCaixa>001</numeroCaixa></ide>\n"
                          "        <emit/>\n        <dest>%4</dest>\n        <total/>\n    </infCFe>\n</CFeCanc>\n")
        .arg(chave, cnpjSoftwareHouse, assinaturaAC, consumidor)
        .toUtf8();
}
