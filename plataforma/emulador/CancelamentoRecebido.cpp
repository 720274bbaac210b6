/*
 * Parses a CFeCanc cancellation request and stores the cancelled key plus the ide and dest fields
 * in members. It then checks that the required parts are present, and on failure writes a reason
 * for the equipment log and returns false.
 */
#include "CancelamentoRecebido.h"

#include "DocumentoXml.h"
#include "Modulo11.h"

bool CancelamentoRecebido::le(const QByteArray &xml, QString *motivo)
{
    QDomDocument documento;
    if (!DocumentoXml::le(xml, QStringLiteral("CFeCanc"), &documento)) {
        *motivo = QStringLiteral("documento mal formado ou sem a raiz CFeCanc");
        return false;
    }
    // Missing elements give null QDomElements, so the reads below yield empty strings instead of
    // failing; the completeness check afterwards is what rejects them.
    const QDomElement infCFe = documento.documentElement().firstChildElement(QStringLiteral("infCFe"));
    const QDomElement ide = infCFe.firstChildElement(QStringLiteral("ide"));
    const QDomElement dest = infCFe.firstChildElement(QStringLiteral("dest"));
    m_chaveCancelada = infCFe.attribute(QStringLiteral("chCanc"));
    m_cnpjSoftwareHouse = DocumentoXml::texto(ide, QStringLiteral("CNPJ"));
    m_assinaturaAC = DocumentoXml::texto(ide, QStringLiteral("signAC"));
    m_numeroCaixa = DocumentoXml::texto(ide, QStringLiteral("numeroCaixa"));
    // CPF and CNPJ are concatenated: with only one present the result is that one, with neither it
    // is empty.
    m_documentoDoConsumidor = DocumentoXml::texto(dest, QStringLiteral("CPF")) + DocumentoXml::texto(dest, QStringLiteral("CNPJ"));
    const bool completo = !infCFe.firstChildElement(QStringLiteral("emit")).isNull() && !dest.isNull()
                          && !infCFe.firstChildElement(QStringLiteral("total")).isNull();
    // The members stay filled even when false is returned, so they are meaningful only after true.
    if (!completo || !Modulo11::soAlgarismos(m_cnpjSoftwareHouse, 14) || m_assinaturaAC.isEmpty()
        || !Modulo11::soAlgarismos(m_numeroCaixa, 3)) {
        *motivo = QStringLiteral("cancelamento sem ide (CNPJ, signAC, numeroCaixa), emit, dest ou total");
        return false;
    }
    return true;
}
