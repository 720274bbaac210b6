#include "DocumentoDeCancelamento.h"

#include <QRegularExpression>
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
            m_versaoDadosEnt = xml.attributes().value(QLatin1String("versaoDadosEnt")).toString();
        } else if (secoes.contains(nome.toString())) {
            pai = nome.toString();
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("CNPJ")) {
            m_cnpjSoftwareHouse = xml.readElementText();
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("signAC")) {
            m_signAC = xml.readElementText();
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("numeroCaixa")) {
            m_numeroCaixa = xml.readElementText();
        } else if (pai == QLatin1String("dest") && nome == QLatin1String("CPF")) {
            m_cpfCliente = xml.readElementText();
        } else if (pai == QLatin1String("dest") && nome == QLatin1String("CNPJ")) {
            m_cnpjCliente = xml.readElementText();
        }
    }
    static const QRegularExpression formatoDaChave(QStringLiteral("^CFe[0-9]{44}$"));
    return !xml.hasError() && formatoDaChave.match(m_chave).hasMatch();
}

void DocumentoDeCancelamento::defineDocumentoDoCliente(const QString &cpfOuCnpj)
{
    const bool cpf = cpfOuCnpj.size() == 11;
    m_cpfCliente = cpf ? cpfOuCnpj : QString();
    m_cnpjCliente = cpf ? QString() : cpfOuCnpj;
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
    xml.writeAttribute(QStringLiteral("chCanc"), m_chave);
    xml.writeStartElement(QStringLiteral("ide"));
    xml.writeTextElement(QStringLiteral("CNPJ"), m_cnpjSoftwareHouse);
    xml.writeTextElement(QStringLiteral("signAC"), m_signAC);
    xml.writeTextElement(QStringLiteral("numeroCaixa"), m_numeroCaixa);
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("emit"));
    // No leiaute 0.07 o cancelamento vai sem o documento do cliente; nos seguintes o equipamento
    // confere o cliente do cancelamento com o da venda.
    if (m_versaoDadosEnt != QLatin1String("0.07") && !(m_cpfCliente + m_cnpjCliente).isEmpty()) {
        xml.writeStartElement(QStringLiteral("dest"));
        if (!m_cpfCliente.isEmpty())
            xml.writeTextElement(QStringLiteral("CPF"), m_cpfCliente);
        else
            xml.writeTextElement(QStringLiteral("CNPJ"), m_cnpjCliente);
        xml.writeEndElement();
    } else {
        xml.writeEmptyElement(QStringLiteral("dest"));
    }
    xml.writeEmptyElement(QStringLiteral("total"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
