/*
 * Parses and checks a sale document sent by the commercial application, then writes into the same
 * DOM the values the device computes. le runs the steps in a fixed order: root and infCFe,
 * version, fields reserved for the device, header, items, totals and payments. Each step stops at
 * the first problem and leaves its reason in motivo. Items are read into m_itens, leTotal sums
 * them into m_total and lePagamento compares the payments with that total. Only when every step
 * passes does escreveValores insert vProd, vItem, ICMSTot, vCFe and vTroco; all money is integer
 * cents via ValorDecimal.
 */
#include "VendaRecebida.h"

#include "DocumentoXml.h"
#include "Modulo11.h"
#include "ValorDecimal.h"

#include <QRegularExpression>

namespace {

constexpr int maximoDeItens = 500;
constexpr int maximoDePagamentos = 10;
// O maior valor que os campos de valor comportam (13 algarismos inteiros), em centavos: com ele,
// as somas de 500 itens e 10 pagamentos cabem folgadas num inteiro de 64 bits.
constexpr qint64 maiorValorEmCentavos = 1000000000000000;

// The pattern is wrapped in a group before anchoring, so an alternation such as "S|N" must match
// the whole text and not just its start or end. A new expression is compiled on each call.
bool casa(const QString &padrao, const QString &texto)
{
    return QRegularExpression(QStringLiteral("^(%1)$").arg(padrao)).match(texto).hasMatch();
}

// Always returns false, so callers can write return falha(...) to set the reason and fail in one
// step.
bool falha(QString *motivo, const QString &texto)
{
    *motivo = texto;
    return false;
}

// Um filho único com texto no formato dado.
bool campo(const QDomElement &pai, const QString &nome, const QString &padrao, QString *valor, QString *motivo)
{
    bool existe = false;
    *valor = DocumentoXml::texto(pai, nome, &existe);
    // The field must exist and its whole text must match padrao. Otherwise the reason names parent
    // and child, as in "ide/CNPJ ausente ou fora do formato".
    if (!existe || !casa(padrao, *valor))
        return falha(motivo, QStringLiteral("%1/%2 ausente ou fora do formato").arg(pai.tagName(), nome));
    return true;
}

// Um valor monetário opcional, de duas casas.
bool valorOpcional(const QDomElement &pai, const QString &nome, qint64 *valor, QString *motivo)
{
    *valor = 0;
    const QList<QDomElement> encontrados = DocumentoXml::filhos(pai, nome);
    // An absent field counts as zero and is not an error.
    if (encontrados.isEmpty())
        return true;
    // A repeated field fails, and so does a value without exactly two decimals or with more than
    // 13 integer digits.
    if (encontrados.size() > 1 || !ValorDecimal::le(encontrados.first().text(), 2, 2, valor))
        return falha(motivo, QStringLiteral("%1/%2 fora do formato").arg(pai.tagName(), nome));
    return true;
}

// Returns a null element both when the child is missing and when it repeats, so callers treat both
// cases as absent.
QDomElement unico(const QDomElement &pai, const QString &nome)
{
    const QList<QDomElement> encontrados = DocumentoXml::filhos(pai, nome);
    return encontrados.size() == 1 ? encontrados.first() : QDomElement();
}

// Creates a child whose text is the amount in the "2.00" form.
QDomElement novoValor(QDomDocument &documento, const QString &nome, qint64 centavos)
{
    QDomElement elemento = documento.createElement(nome);
    elemento.appendChild(documento.createTextNode(ValorDecimal::emReais(centavos)));
    return elemento;
}

// The result reads inverted: true means a field reserved for the device was found and motivo was
// set, and false means none was present. The loop stops at the first name it finds.
bool temCampoDoEquipamento(const QDomElement &infCFe, QString *motivo)
{
    for (const char *nome : {"tpAmb", "cUF", "cNF", "nCFe", "dEmi", "hEmi", "cDV", "assinaturaQRCODE", "vProd", "vCFe", "vTroco"})
        if (DocumentoXml::contem(infCFe, QLatin1String(nome)))
            return !falha(motivo, QStringLiteral("%1 é preenchido pelo equipamento").arg(QLatin1String(nome)));
    return false;
}

} // namespace

bool VendaRecebida::le(const QByteArray &xml, QString *motivo)
{
    // From here on m_documento holds the parsed tree that escreveValores later edits.
    if (!DocumentoXml::le(xml, QStringLiteral("CFe"), &m_documento))
        return falha(motivo, QStringLiteral("documento mal formado ou sem a raiz CFe"));
    m_infCFe = unico(m_documento.documentElement(), QStringLiteral("infCFe"));
    if (m_infCFe.isNull())
        return falha(motivo, QStringLiteral("CFe sem infCFe"));
    m_versao = m_infCFe.attribute(QStringLiteral("versaoDadosEnt"));
    if (!versaoAceita())
        return falha(motivo, QStringLiteral("versaoDadosEnt não aceita"));
    // The short-circuit order matters: leTotal needs m_itens filled by leItens, and lePagamento
    // needs m_total from leTotal.
    if (temCampoDoEquipamento(m_infCFe, motivo) || !leCabecalho(motivo) || !leItens(motivo) || !leTotal(motivo)
        || !lePagamento(motivo))
        return false;
    // Values are written only after every check has passed, so a rejected document never gets
    // computed elements.
    escreveValores();
    return true;
}

bool VendaRecebida::versaoAceita() const
{
    return m_versao == QLatin1String("0.07") || m_versao == QLatin1String("0.08");
}

bool VendaRecebida::leCabecalho(QString *motivo)
{
    const QDomElement ide = unico(m_infCFe, QStringLiteral("ide"));
    const QDomElement emitente = unico(m_infCFe, QStringLiteral("emit"));
    const QDomElement dest = unico(m_infCFe, QStringLiteral("dest"));
    if (ide.isNull() || emitente.isNull() || dest.isNull())
        return falha(motivo, QStringLiteral("falta ide, emit ou dest"));
    // caixa and indicador are only validated; their text is not kept.
    QString caixa, indicador;
    if (!campo(ide, QStringLiteral("CNPJ"), QStringLiteral("[0-9]{14}"), &m_cnpjSoftwareHouse, motivo)
        || !campo(ide, QStringLiteral("signAC"), QStringLiteral(".+"), &m_assinaturaAC, motivo)
        || !campo(ide, QStringLiteral("numeroCaixa"), QStringLiteral("[0-9]{3}"), &caixa, motivo)
        || !campo(emitente, QStringLiteral("CNPJ"), QStringLiteral("[0-9]{14}"), &m_cnpjEmitente, motivo)
        || !campo(emitente, QStringLiteral("IE"), QStringLiteral("[0-9]{2,14}"), &m_ieEmitente, motivo)
        || !campo(emitente, QStringLiteral("indRatISSQN"), QStringLiteral("S|N"), &indicador, motivo))
        return false;
    const QString cpf = DocumentoXml::texto(dest, QStringLiteral("CPF"));
    const QString cnpj = DocumentoXml::texto(dest, QStringLiteral("CNPJ"));
    // Either a CPF or a CNPJ may be given, but not both. A CPF must be 11 digits and a CNPJ must
    // pass the Modulo11 check. With neither, the consumer document stays empty.
    const bool consumidorValido = (cpf.isEmpty() || Modulo11::soAlgarismos(cpf, 11))
                                  && (cnpj.isEmpty() || Modulo11::cnpjConfere(cnpj)) && (cpf.isEmpty() || cnpj.isEmpty());
    if (!consumidorValido)
        return falha(motivo, QStringLiteral("documento do consumidor inválido"));
    // At most one of the two is non-empty, so the concatenation is just the one given.
    m_documentoDoConsumidor = cpf + cnpj;
    return true;
}

bool VendaRecebida::leItens(QString *motivo)
{
    const QList<QDomElement> itens = DocumentoXml::filhos(m_infCFe, QStringLiteral("det"));
    // Between 1 and maximoDeItens det elements are accepted.
    if (itens.isEmpty() || itens.size() > maximoDeItens)
        return falha(motivo, QStringLiteral("quantidade de itens fora de 1 a %1").arg(maximoDeItens));
    for (int i = 0; i < itens.size(); ++i)
        if (!leItem(itens.at(i), i + 1, motivo))
            return false;
    return true;
}

bool VendaRecebida::leItem(const QDomElement &det, int numero, QString *motivo)
{
    Item item;
    item.produto = unico(det, QStringLiteral("prod"));
    // nItem is compared as text with QString::number, so "01" for the first item fails.
    if (det.attribute(QStringLiteral("nItem")) != QString::number(numero) || item.produto.isNull()
        || unico(det, QStringLiteral("imposto")).isNull())
        return falha(motivo, QStringLiteral("item %1 sem nItem em sequência, prod ou imposto").arg(numero));
    // texto only receives fields whose format is checked and then discarded.
    QString texto, quantidade, preco;
    qint64 quantidadeLida = 0, precoLido = 0;
    const bool formatoOk =
        campo(item.produto, QStringLiteral("cProd"), QStringLiteral(".{1,60}"), &texto, motivo)
        && campo(item.produto, QStringLiteral("xProd"), QStringLiteral(".{1,120}"), &texto, motivo)
        && campo(item.produto, QStringLiteral("CFOP"), QStringLiteral("[0-9]{4}"), &texto, motivo)
        && campo(item.produto, QStringLiteral("uCom"), QStringLiteral(".{1,6}"), &texto, motivo)
        && campo(item.produto, QStringLiteral("qCom"), QStringLiteral("[0-9]+\\.[0-9]{4}"), &quantidade, motivo)
        && campo(item.produto, QStringLiteral("vUnCom"), QStringLiteral("[0-9]+\\.[0-9]{2,3}"), &preco, motivo)
        && campo(item.produto, QStringLiteral("indRegra"), QStringLiteral("A|T"), &texto, motivo)
        && valorOpcional(item.produto, QStringLiteral("vDesc"), &item.desconto, motivo)
        && valorOpcional(item.produto, QStringLiteral("vOutro"), &item.outros, motivo);
    if (!formatoOk)
        return false;
    // The patterns above already fixed the decimal places, and ValorDecimal::le also limits the
    // integer part to 13 digits. For example, qCom 2.0000 and vUnCom 4.99 become 20000 and 4990,
    // whose product of 99800000 rounds to 998 cents.
    if (!ValorDecimal::le(quantidade, 4, 4, &quantidadeLida) || !ValorDecimal::le(preco, 2, 3, &precoLido)
        || !ValorDecimal::produtoEmCentavos(quantidadeLida, precoLido, &item.valorDoProduto)
        || item.valorDoProduto >= maiorValorEmCentavos)
        return falha(motivo, QStringLiteral("item %1 com valores grandes demais").arg(numero));
    // Continuing the example, vDesc 0.10 and vOutro 0.05 give 998 - 10 + 5 = 993 cents.
    item.valorDoItem = item.valorDoProduto - item.desconto + item.outros;
    if (item.valorDoItem < 0)
        return falha(motivo, QStringLiteral("item %1 com desconto maior que o valor").arg(numero));
    m_itens << item;
    return true;
}

bool VendaRecebida::leTotal(QString *motivo)
{
    const QDomElement total = unico(m_infCFe, QStringLiteral("total"));
    if (total.isNull())
        return falha(motivo, QStringLiteral("falta total"));
    // Only the first DescAcrEntr is used, and both values inside it are optional and default to
    // zero.
    const QDomElement descontoOuAcrescimo = total.firstChildElement(QStringLiteral("DescAcrEntr"));
    // The tax total under vCFeLei12741 is read only to check its format and does not enter any
    // sum.
    qint64 lei12741 = 0;
    if (!valorOpcional(total, QStringLiteral("vCFeLei12741"), &lei12741, motivo)
        || !valorOpcional(descontoOuAcrescimo, QStringLiteral("vDescSubtot"), &m_descontoNoSubtotal, motivo)
        || !valorOpcional(descontoOuAcrescimo, QStringLiteral("vAcresSubtot"), &m_acrescimoNoSubtotal, motivo))
        return false;
    // The total is the sum of the item values, minus the subtotal discount, plus the subtotal
    // surcharge. Items of 993 and 650 cents with a 5-cent discount give 1638.
    m_total = -m_descontoNoSubtotal + m_acrescimoNoSubtotal;
    for (const Item &item : qAsConst(m_itens))
        m_total += item.valorDoItem;
    if (m_total < 0)
        return falha(motivo, QStringLiteral("desconto no subtotal maior que a venda"));
    return true;
}

bool VendaRecebida::lePagamento(QString *motivo)
{
    const QDomElement pgto = unico(m_infCFe, QStringLiteral("pgto"));
    const QList<QDomElement> meios = DocumentoXml::filhos(pgto, QStringLiteral("MP"));
    if (meios.isEmpty() || meios.size() > maximoDePagamentos)
        return falha(motivo, QStringLiteral("pgto com meios de pagamento fora de 1 a %1").arg(maximoDePagamentos));
    for (const QDomElement &meio : meios) {
        QString codigo, valor;
        qint64 centavos = 0;
        // Each MP needs a two-digit cMP and a vMP with exactly two decimals.
        if (!campo(meio, QStringLiteral("cMP"), QStringLiteral("[0-9]{2}"), &codigo, motivo)
            || !campo(meio, QStringLiteral("vMP"), QStringLiteral("[0-9]+\\.[0-9]{2}"), &valor, motivo))
            return false;
        ValorDecimal::le(valor, 2, 2, &centavos);
        // Payments accumulate in m_pago, which is compared with m_total once all of them are read.
        m_pago += centavos;
    }
    // Paying more than the total is allowed. The excess becomes vTroco in escreveValores, so the
    // change written is never negative.
    if (m_pago < m_total)
        return falha(motivo, QStringLiteral("pagamentos menores que o total do CF-e"));
    return true;
}

void VendaRecebida::escreveValores()
{
    for (const Item &item : qAsConst(m_itens)) {
        // QDomElement is a handle to the node, so inserting through this copy changes the stored
        // document.
        QDomElement produto = item.produto;
        // vProd goes right after vUnCom and vItem right after indRegra. Both reference elements
        // exist because leItem required them.
        produto.insertAfter(novoValor(m_documento, QStringLiteral("vProd"), item.valorDoProduto),
                            produto.firstChildElement(QStringLiteral("vUnCom")));
        produto.insertAfter(novoValor(m_documento, QStringLiteral("vItem"), item.valorDoItem),
                            produto.firstChildElement(QStringLiteral("indRegra")));
    }
    QDomElement total = m_infCFe.firstChildElement(QStringLiteral("total"));
    const QDomElement icms = totalDoIcms();
    // ICMSTot becomes the first child of total, and vCFe follows it, ahead of whatever the
    // application sent in total.
    total.insertBefore(icms, total.firstChild());
    total.insertAfter(novoValor(m_documento, QStringLiteral("vCFe"), m_total), icms);
    QDomElement pgto = m_infCFe.firstChildElement(QStringLiteral("pgto"));
    // The change is paid minus total, so 3000 - 2688 = 312 cents is written as 3.12.
    pgto.appendChild(novoValor(m_documento, QStringLiteral("vTroco"), m_pago - m_total));
}

// Os tributos não são calculados: o emulador informa zero neles (só os valores da venda contam).
QDomElement VendaRecebida::totalDoIcms()
{
    // vProd sums the items' rounded product values, while vDesc and vOutro sum their item
    // discounts and other charges. The subtotal discount and surcharge are not included here.
    qint64 produtos = 0, descontos = 0, outros = 0;
    for (const Item &item : qAsConst(m_itens)) {
        produtos += item.valorDoProduto;
        descontos += item.desconto;
        outros += item.outros;
    }
    QDomElement icms = m_documento.createElement(QStringLiteral("ICMSTot"));
    icms.appendChild(novoValor(m_documento, QStringLiteral("vICMS"), 0));
    icms.appendChild(novoValor(m_documento, QStringLiteral("vProd"), produtos));
    icms.appendChild(novoValor(m_documento, QStringLiteral("vDesc"), descontos));
    for (const char *tributo : {"vPIS", "vCOFINS", "vPISST", "vCOFINSST"})
        icms.appendChild(novoValor(m_documento, QLatin1String(tributo), 0));
    icms.appendChild(novoValor(m_documento, QStringLiteral("vOutro"), outros));
    return icms;
}
