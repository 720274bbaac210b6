/*
 * Builds placeholder XML-DSig signatures. `de` stretches a SHA-256 chain over the content to 256
 * bytes and returns it in base64. `envelopada` assembles a Signature element whose SignedInfo
 * references the signed Id and carries the real SHA-256 digest of the content. Its SignatureValue
 * comes from `de` over the content plus the Id, and its X509Certificate from `de` over the serial
 * number. Everything is derived by hashing, so the same inputs give the same element text.
 */
#include "AssinaturaSimulada.h"

#include "DocumentoXml.h"

#include <QCryptographicHash>

namespace {

// 256 bytes encode to 344 base64 characters: 86 groups of 4, the last one padded.
constexpr int bytesDaAssinatura = 256;

QDomElement comAlgoritmo(QDomDocument &documento, const QString &nome, const QString &algoritmo)
{
    QDomElement elemento = documento.createElement(nome);
    elemento.setAttribute(QStringLiteral("Algorithm"), algoritmo);
    return elemento;
}

// DigestValue is SHA-256 over `conteudo` exactly as passed; nothing here canonicalizes it or
// strips a signature, so the caller decides which bytes are digested.
QDomElement informacaoAssinada(QDomDocument &documento, const QString &id, const QByteArray &conteudo)
{
    const QString c14n = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    QDomElement info = documento.createElement(QStringLiteral("SignedInfo"));
    info.appendChild(comAlgoritmo(documento, QStringLiteral("CanonicalizationMethod"), c14n));
    info.appendChild(comAlgoritmo(documento, QStringLiteral("SignatureMethod"),
                                  QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")));
    QDomElement referencia = documento.createElement(QStringLiteral("Reference"));
    referencia.setAttribute(QStringLiteral("URI"), QLatin1Char('#') + id);
    QDomElement transformacoes = documento.createElement(QStringLiteral("Transforms"));
    transformacoes.appendChild(comAlgoritmo(documento, QStringLiteral("Transform"),
                                            QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature")));
    transformacoes.appendChild(comAlgoritmo(documento, QStringLiteral("Transform"), c14n));
    referencia.appendChild(transformacoes);
    referencia.appendChild(comAlgoritmo(documento, QStringLiteral("DigestMethod"),
                                        QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256")));
    DocumentoXml::acrescenta(referencia, QStringLiteral("DigestValue"),
                             QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toBase64()));
    info.appendChild(referencia);
    return info;
}

} // namespace

QString AssinaturaSimulada::de(const QByteArray &conteudo)
{
    QByteArray bytes;
    QByteArray bloco = conteudo;
    // Each round hashes the previous block, starting from the content itself, even when it is
    // empty. Every SHA-256 result is 32 bytes, so 8 rounds reach exactly 256 bytes and left()
    // trims nothing.
    while (bytes.size() < bytesDaAssinatura) {
        bloco = QCryptographicHash::hash(bloco, QCryptographicHash::Sha256);
        bytes += bloco;
    }
    return QString::fromLatin1(bytes.left(bytesDaAssinatura).toBase64());
}

QDomElement AssinaturaSimulada::envelopada(QDomDocument &documento, const QString &id, const QByteArray &conteudo,
                                           const QString &numeroDeSerie)
{
    QDomElement assinatura = documento.createElement(QStringLiteral("Signature"));
    assinatura.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#"));
    const QDomElement info = informacaoAssinada(documento, id, conteudo);
    assinatura.appendChild(info);
    // Appending the Id makes two signatures over the same content but different Ids carry
    // different SignatureValue texts.
    DocumentoXml::acrescenta(assinatura, QStringLiteral("SignatureValue"), de(conteudo + id.toUtf8()));
    QDomElement chave = documento.createElement(QStringLiteral("KeyInfo"));
    QDomElement dados = documento.createElement(QStringLiteral("X509Data"));
    // The certificate depends only on the serial number, so every signature from one equipment
    // carries the same certificate text.
    DocumentoXml::acrescenta(dados, QStringLiteral("X509Certificate"), de("certificado " + numeroDeSerie.toUtf8()));
    chave.appendChild(dados);
    assinatura.appendChild(chave);
    return assinatura;
}
