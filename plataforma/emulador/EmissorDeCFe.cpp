/*
 * Turns accepted input into the emitted CF-e XML. For a sale, it edits the received document in
 * place: it sets the infCFe attributes, inserts identification fields before the CNPJ in <ide>,
 * adds the QR-code signature after signAC and fills in the emitter's name and address. For a
 * cancellation, it builds a new CFeCanc document from the stored last sale and the request. Both
 * paths compute the QR-code signature first, because it is written into the document, then append
 * a simulated enveloped signature over the serialized content and return the one-line XML.
 */
#include "EmissorDeCFe.h"

#include "AssinaturaSimulada.h"
#include "CancelamentoRecebido.h"
#include "DocumentoXml.h"
#include "EstadoDoEquipamento.h"
#include "IdentificacaoDoCFe.h"
#include "ParametrosDoEquipamento.h"
#include "ValorDecimal.h"
#include "VendaRecebida.h"

namespace {

// O equipamento emulado trabalha sempre em ambiente de testes.
const QString ambienteDeTestes = QStringLiteral("2");
const QString versaoDoSoftwareBasico = QStringLiteral("010000");

// Left-pads with zeros to `largura`. For example, comZeros(42, 6) gives "000042" and comZeros(35,
// 2) gives "35".
QString comZeros(int valor, int largura)
{
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0'));
}

// The list order is the element order in <ide>, because both callers insert the fields one after
// another. cDV is the last character of the access key.
QList<QPair<QString, QString>> camposDeIdentificacao(const IdentificacaoDoCFe &id)
{
    return {
        {QStringLiteral("cUF"), comZeros(id.cUF, 2)},
        {QStringLiteral("cNF"), comZeros(id.codigoAleatorio, 6)},
        {QStringLiteral("mod"), QStringLiteral("59")},
        {QStringLiteral("nserieSAT"), id.numeroDeSerie},
        {QStringLiteral("nCFe"), comZeros(id.numeroDoCFe, 6)},
        {QStringLiteral("dEmi"), id.dataDeEmissao()},
        {QStringLiteral("hEmi"), id.horaDeEmissao()},
        {QStringLiteral("cDV"), id.chave.right(1)},
    };
}

QDomElement elementoCom(QDomDocument &documento, const QString &nome, const QString &texto)
{
    QDomElement elemento = documento.createElement(nome);
    elemento.appendChild(documento.createTextNode(texto));
    return elemento;
}

// O QR-code assina chave, instante, total, consumidor e a assinatura do aplicativo.
QString assinaturaDoQrCode(const IdentificacaoDoCFe &id, qint64 total, const QString &consumidor, const QString &signAC)
{
    // The five fields are joined with "|", so an empty consumer still leaves its separator and the
    // field count stays fixed. The total goes in reais, formatted from centavos.
    const QString conteudo = QStringList{id.chave, id.carimbo(), ValorDecimal::emReais(total), consumidor, signAC}
                                 .join(QLatin1Char('|'));
    return AssinaturaSimulada::de(conteudo.toUtf8());
}

QByteArray assina(QDomDocument &documento, const IdentificacaoDoCFe &id)
{
    // Serialized before the signature element is appended, so the signature covers the document
    // without itself.
    const QByteArray conteudo = documento.toByteArray(-1);
    documento.documentElement().appendChild(
        AssinaturaSimulada::envelopada(documento, id.chaveComPrefixo(), conteudo, id.numeroDeSerie));
    return DocumentoXml::serializa(documento);
}

// Nome, fantasia e endereço vêm logo depois do CNPJ do emitente, como no leiaute do CF-e.
void completaEmitente(QDomDocument &documento, QDomElement &elementoEmit, const DadosDoEmitente &dados)
{
    // The address is built as a separate <enderEmit> so that it can be inserted as one block after
    // xFant.
    QDomElement endereco = documento.createElement(QStringLiteral("enderEmit"));
    for (const auto &campo : QList<QPair<QString, QString>>{{QStringLiteral("xLgr"), dados.logradouro},
                                                            {QStringLiteral("nro"), dados.numero},
                                                            {QStringLiteral("xBairro"), dados.bairro},
                                                            {QStringLiteral("xMun"), dados.municipio},
                                                            {QStringLiteral("CEP"), dados.cep}})
        DocumentoXml::acrescenta(endereco, campo.first, campo.second);
    // Each new element goes after the previous one, giving the order CNPJ, xNome, xFant,
    // enderEmit, followed by whatever already came after the CNPJ.
    QDomElement anterior = elementoEmit.firstChildElement(QStringLiteral("CNPJ"));
    for (QDomElement elemento : {elementoCom(documento, QStringLiteral("xNome"), dados.nome),
                                 elementoCom(documento, QStringLiteral("xFant"), dados.fantasia), endereco}) {
        elementoEmit.insertAfter(elemento, anterior);
        anterior = elemento;
    }
}

QDomElement identificacaoDoCancelamento(QDomDocument &documento, const CancelamentoRecebido &pedido,
                                        const IdentificacaoDoCFe &id, const QString &assinaturaQRCODE)
{
    // The cancellation's <ide> has no tpAmb. Its CNPJ, signAC and numeroCaixa come from the
    // cancellation request, not from the stored sale.
    QDomElement ide = documento.createElement(QStringLiteral("ide"));
    for (const auto &campo : camposDeIdentificacao(id))
        DocumentoXml::acrescenta(ide, campo.first, campo.second);
    DocumentoXml::acrescenta(ide, QStringLiteral("CNPJ"), pedido.cnpjSoftwareHouse());
    DocumentoXml::acrescenta(ide, QStringLiteral("signAC"), pedido.assinaturaAC());
    DocumentoXml::acrescenta(ide, QStringLiteral("assinaturaQRCODE"), assinaturaQRCODE);
    DocumentoXml::acrescenta(ide, QStringLiteral("numeroCaixa"), pedido.numeroCaixa());
    return ide;
}

} // namespace

QByteArray EmissorDeCFe::emiteVenda(VendaRecebida &venda, const IdentificacaoDoCFe &id, const DadosDoEmitente &emitente,
                                    QString *assinaturaQRCODE)
{
    *assinaturaQRCODE = assinaturaDoQrCode(id, venda.totalEmCentavos(), venda.documentoDoConsumidor(), venda.assinaturaAC());
    // Called only after venda.le() has accepted the document, so infCFe, ide and emit are present.
    // The received DOM itself is modified.
    QDomDocument &documento = venda.documento();
    QDomElement infCFe = documento.documentElement().firstChildElement(QStringLiteral("infCFe"));
    infCFe.setAttribute(QStringLiteral("Id"), id.chaveComPrefixo());
    infCFe.setAttribute(QStringLiteral("versao"), venda.versaoDosDados());
    infCFe.setAttribute(QStringLiteral("versaoSB"), versaoDoSoftwareBasico);
    QDomElement ide = infCFe.firstChildElement(QStringLiteral("ide"));
    const QDomElement cnpj = ide.firstChildElement(QStringLiteral("CNPJ"));
    // Each field is inserted just before the sale's own CNPJ, so the fields end up in list order.
    // tpAmb follows them, then the CNPJ.
    for (const auto &campo : camposDeIdentificacao(id))
        ide.insertBefore(elementoCom(documento, campo.first, campo.second), cnpj);
    ide.insertBefore(elementoCom(documento, QStringLiteral("tpAmb"), ambienteDeTestes), cnpj);
    // The signature was computed above, before this insertion, because it becomes part of the
    // signed content.
    ide.insertAfter(elementoCom(documento, QStringLiteral("assinaturaQRCODE"), *assinaturaQRCODE),
                    ide.firstChildElement(QStringLiteral("signAC")));
    QDomElement elementoEmit = infCFe.firstChildElement(QStringLiteral("emit"));
    completaEmitente(documento, elementoEmit, emitente);
    return assina(documento, id);
}

QByteArray EmissorDeCFe::emiteCancelamento(const CancelamentoRecebido &pedido, const VendaEmitida &venda,
                                           const IdentificacaoDoCFe &id, const DadosDoEmitente &emitente,
                                           QString *assinaturaQRCODE)
{
    // Assinado com o que vai no documento: o "dest" do cancelamento fica vazio.
    *assinaturaQRCODE = assinaturaDoQrCode(id, venda.totalEmCentavos, QString(), pedido.assinaturaAC());
    QDomDocument documento;
    QDomElement raiz = documento.createElement(QStringLiteral("CFeCanc"));
    documento.appendChild(raiz);
    QDomElement infCFe = documento.createElement(QStringLiteral("infCFe"));
    infCFe.setAttribute(QStringLiteral("Id"), id.chaveComPrefixo());
    infCFe.setAttribute(QStringLiteral("chCanc"), pedido.chaveCancelada());
    // The version is fixed for every cancellation, whatever version the cancelled sale used.
    infCFe.setAttribute(QStringLiteral("versao"), QStringLiteral("0.07"));
    raiz.appendChild(infCFe);
    // dEmi and hEmi here are the cancelled sale's. The cancellation's own date and time go into
    // <ide> through camposDeIdentificacao.
    DocumentoXml::acrescenta(infCFe, QStringLiteral("dEmi"), venda.emitidaEm.toString(QStringLiteral("yyyyMMdd")));
    DocumentoXml::acrescenta(infCFe, QStringLiteral("hEmi"), venda.emitidaEm.toString(QStringLiteral("hhmmss")));
    infCFe.appendChild(identificacaoDoCancelamento(documento, pedido, id, *assinaturaQRCODE));
    QDomElement elementoEmit = documento.createElement(QStringLiteral("emit"));
    // CNPJ and IE come from the stored sale, and completaEmitente then inserts the name and
    // address after the CNPJ.
    DocumentoXml::acrescenta(elementoEmit, QStringLiteral("CNPJ"), venda.cnpjEmitente);
    DocumentoXml::acrescenta(elementoEmit, QStringLiteral("IE"), venda.ieEmitente);
    completaEmitente(documento, elementoEmit, emitente);
    infCFe.appendChild(elementoEmit);
    // O cancelamento não identifica o consumidor: o documento dele fica no CF-e da venda.
    infCFe.appendChild(documento.createElement(QStringLiteral("dest")));
    QDomElement total = documento.createElement(QStringLiteral("total"));
    // Repeats the cancelled sale's total, converted from centavos to reais.
    DocumentoXml::acrescenta(total, QStringLiteral("vCFe"), ValorDecimal::emReais(venda.totalEmCentavos));
    infCFe.appendChild(total);
    return assina(documento, id);
}
