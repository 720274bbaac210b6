/*
 * Reads an issued CF-e with a streaming XML reader to pick up the access key and three fields of
 * its ide section, then writes them back as a cancellation document. leVenda must succeed before
 * documento is used, since documento only echoes the fields leVenda stored.
 */
#include "DocumentoDeCancelamento.h"

#include "DigitoVerificador.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

bool DocumentoDeCancelamento::leVenda(const QByteArray &cfeEmitido)
{
    *this = DocumentoDeCancelamento();
    // As seções de infCFe: cada campo lido é o da seção em que aparece.
    static const QStringList secoes = {"ide", "emit", "dest", "entrega", "det", "total", "pgto", "infAdic"};
    QXmlStreamReader xml(cfeEmitido);
    QString pai;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef nome = xml.name();
        if (nome == QLatin1String("infCFe")) {
            m_chave = xml.attributes().value(QLatin1String("Id")).toString();
        } else if (secoes.contains(nome.toString())) {
            // Entering any listed section updates pai, so a CNPJ under emit is ignored and only
            // the one under ide is kept.
            pai = nome.toString();
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("CNPJ")) {
            // readElementText consumes the element through its end tag, so the loop continues at
            // the next element.
            m_cnpjSoftwareHouse = xml.readElementText();
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("signAC")) {
            m_signAC = xml.readElementText();
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("numeroCaixa")) {
            m_numeroCaixa = xml.readElementText();
        }
    }
    // Malformed XML or a key outside the expected format returns false, though the fields read so
    // far stay in the object.
    return !xml.hasError() && DigitoVerificador::formatoDaChaveDeAcesso(m_chave);
}

// O escritor de XML escapa os valores, que vêm do documento emitido.
QByteArray DocumentoDeCancelamento::documento() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("CFeCanc"));
    xml.writeStartElement(QStringLiteral("infCFe"));
    // The key read from the sale's Id goes into chCanc unchanged.
    xml.writeAttribute(QStringLiteral("chCanc"), m_chave);
    xml.writeStartElement(QStringLiteral("ide"));
    xml.writeTextElement(QStringLiteral("CNPJ"), m_cnpjSoftwareHouse);
    xml.writeTextElement(QStringLiteral("signAC"), m_signAC);
    xml.writeTextElement(QStringLiteral("numeroCaixa"), m_numeroCaixa);
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("emit"));
    xml.writeEmptyElement(QStringLiteral("dest"));
    xml.writeEmptyElement(QStringLiteral("total"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
