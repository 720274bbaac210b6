/*
 * Small helpers that split a reply into fields, format a session, decode base64 and read one XML
 * element.
 */
#include "LeituraDaResposta.h"

#include <QDomDocument>

namespace LeituraDaResposta {

QStringList campos(const QString &resposta)
{
    return resposta.split(QLatin1Char('|'));
}

QString sessao(int numero)
{
    // Pads the number to six digits; for example, 42 becomes "000042".
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

QByteArray deBase64(const QString &campo)
{
    return QByteArray::fromBase64(campo.toLatin1());
}

QString textoDoElemento(const QByteArray &xml, const QString &caminho)
{
    QDomDocument documento;
    if (!documento.setContent(xml))
        return QString();
    QDomElement elemento = documento.documentElement();
    // A missing step yields a null element, whose text is empty, so a wrong path returns an empty
    // string.
    for (const QString &nome : caminho.split(QLatin1Char('/')))
        elemento = elemento.firstChildElement(nome);
    return elemento.text();
}

} // namespace LeituraDaResposta
