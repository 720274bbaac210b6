/*
 * Produces a simulated PEM certificate request for activation, and checks that a certificate sent
 * back is a PEM block whose base64 body decodes to data starting with a DER SEQUENCE tag. Neither
 * function touches keys or parses ASN.1 beyond that first byte.
 */
#include "Certificado.h"

#include "AssinaturaSimulada.h"

#include <QRegularExpression>

namespace {

constexpr int caracteresPorLinha = 64;
constexpr char inicioDeSequenciaDer = 0x30;

} // namespace

QString Certificado::pedidoSimulado(const QString &identidade)
{
    const QByteArray corpo = QByteArray::fromBase64(AssinaturaSimulada::de(identidade.toUtf8()).toLatin1());
    // The four-byte prefix is a DER SEQUENCE header with a two-byte length of 256, matching the
    // 256-byte body from AssinaturaSimulada::de, so der is 260 bytes.
    const QByteArray der = QByteArray("\x30\x82\x01\x00", 4) + corpo;
    const QByteArray base64 = der.toBase64();
    QByteArray pem = "-----BEGIN CERTIFICATE REQUEST-----\n";
    // PEM lines hold 64 characters: 260 bytes become 348 base64 characters, i.e. five full lines
    // and one of 28.
    for (int i = 0; i < base64.size(); i += caracteresPorLinha)
        pem += base64.mid(i, caracteresPorLinha) + '\n';
    pem += "-----END CERTIFICATE REQUEST-----\n";
    // The whole PEM text, header and footer included, is base64-encoded again.
    return QString::fromLatin1(pem.toBase64());
}

bool Certificado::pemValido(const QString &texto)
{
    static const QRegularExpression formato(
        QStringLiteral("^-----BEGIN CERTIFICATE-----\\s+([A-Za-z0-9+/=\\s]+?)\\s*-----END CERTIFICATE-----$"));
    const QRegularExpressionMatch partes = formato.match(texto.trimmed());
    if (!partes.hasMatch())
        return false;
    // Whitespace inside the captured body is removed before decoding; AbortOnBase64DecodingErrors
    // makes any stray character fail the conversion.
    const QByteArray base64 = partes.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1();
    const QByteArray::FromBase64Result der =
        QByteArray::fromBase64Encoding(base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // 0x30 is the DER SEQUENCE tag; only this first byte is inspected.
    return der && !der.decoded.isEmpty() && der.decoded.at(0) == inicioDeSequenciaDer;
}
