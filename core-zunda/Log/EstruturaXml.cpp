/*
 * Streams through the XML once, counting depth and the named elements, and returns at the first
 * rule broken, even if the document would turn out malformed further on.
 */
#include "EstruturaXml.h"

#include <QXmlStreamReader>

EstruturaXml::Problema EstruturaXml::confere(const QByteArray &xml, int profundidadeMaxima,
                                             const QString &elementoContado, int maximoDoElemento, QString *detalhe)
{
    QXmlStreamReader leitor(xml);
    int profundidade = 0;
    int contados = 0;
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // Any DTD or entity reference rejects the document, whatever it declares.
            return Problema::ComDtd;
        case QXmlStreamReader::StartElement:
            if (++profundidade > profundidadeMaxima)
                return Problema::FundoDemais;
            // Depth counts from 1 at the root: with a maximum of 2, a grandchild of the root is
            // refused.
            if (!elementoContado.isEmpty() && leitor.name() == elementoContado && ++contados > maximoDoElemento)
                return Problema::ElementosDemais;
            break;
        case QXmlStreamReader::EndElement:
            --profundidade;
            break;
        default:
            break;
        }
    }
    // Errors, including a premature end of document, are only known once reading stops.
    if (!leitor.hasError())
        return Problema::Nenhum;
    if (detalhe)
        *detalhe = QStringLiteral("linha %1, coluna %2: %3")
                       .arg(leitor.lineNumber())
                       .arg(leitor.columnNumber())
                       .arg(leitor.errorString());
    return Problema::MalFormado;
}
