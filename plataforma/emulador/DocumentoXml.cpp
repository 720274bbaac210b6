/*
 * Wraps QtXml for the documents that arrive from the commercial application. le() screens the raw
 * bytes with the structure check, then parses them, checks the root tag and strips processing
 * instructions. That lets serializa() prepend its single fixed declaration. The other helpers are
 * small child-element lookups and builders used while reading and completing those documents.
 */
#include "DocumentoXml.h"

#include "EstruturaXml.h"

namespace {

// A venda mais funda tem poucos níveis (CFe, infCFe, det, imposto, ICMS, ICMS00...).
constexpr int profundidadeMaximaDeUmDocumento = 32;

} // namespace

bool DocumentoXml::le(const QByteArray &xml, const QString &raiz, QDomDocument *documento)
{
    QDomDocument lido;
    // The structure is checked on the raw bytes before QDomDocument parses them, so a DTD or deep
    // nesting never reaches the parser.
    if (!confereEstrutura(xml, profundidadeMaximaDeUmDocumento) || !lido.setContent(xml))
        return false;
    if (lido.documentElement().tagName() != raiz)
        return false;
    // A declaração volta na serialização, sempre a mesma.
    for (QDomNode no = lido.firstChild(); !no.isNull();) {
        // The next sibling is saved before removal, because removing `no` detaches it from the
        // sibling chain.
        const QDomNode proximo = no.nextSibling();
        if (no.isProcessingInstruction())
            lido.removeChild(no);
        no = proximo;
    }
    *documento = lido;
    return true;
}

bool DocumentoXml::confereEstrutura(const QByteArray &xml, int profundidadeMaxima)
{
    return EstruturaXml::confere(xml, profundidadeMaxima) == EstruturaXml::Problema::Nenhum;
}

QList<QDomElement> DocumentoXml::filhos(const QDomElement &pai, const QString &nome)
{
    QList<QDomElement> encontrados;
    for (QDomElement filho = pai.firstChildElement(nome); !filho.isNull(); filho = filho.nextSiblingElement(nome))
        encontrados << filho;
    return encontrados;
}

QString DocumentoXml::texto(const QDomElement &pai, const QString &nome, bool *existe)
{
    const QList<QDomElement> encontrados = filhos(pai, nome);
    if (existe)
        *existe = encontrados.size() == 1;
    // Zero or several matching children both give an empty string. For example, two <CNPJ>
    // children yield "" and `existe` false.
    return encontrados.size() == 1 ? encontrados.first().text() : QString();
}

QDomElement DocumentoXml::acrescenta(QDomElement pai, const QString &nome, const QString &texto)
{
    QDomElement elemento = pai.ownerDocument().createElement(nome);
    elemento.appendChild(pai.ownerDocument().createTextNode(texto));
    pai.appendChild(elemento);
    return elemento;
}

bool DocumentoXml::contem(const QDomElement &raiz, const QString &nome)
{
    return !raiz.elementsByTagName(nome).isEmpty();
}

QByteArray DocumentoXml::serializa(const QDomDocument &documento)
{
    // toString(-1) writes no indentation or line breaks, so the result is one line after the
    // declaration.
    return (declaracao() + documento.toString(-1)).toUtf8();
}
