/*
 * Builds and checks 44-digit access keys. `monta` concatenates the zero-padded fields and appends
 * the Modulo11 check digit. `valida` strips the "CFe" prefix and recomputes that digit over the
 * first 43 characters.
 */
#include "ChaveDeAcesso.h"

#include "Modulo11.h"

namespace {

QString comZeros(int valor, int largura)
{
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0'));
}

} // namespace

QString ChaveDeAcesso::monta(int cUF, const QDate &emissao, const QString &cnpjEmitente,
                             const QString &numeroDeSerie, int numeroDoCFe, int codigoAleatorio)
{
    // Only cUF, the CF-e number and the random code are padded here. The fields total
    // 2+4+14+2+9+6+6 = 43 only if the CNPJ arrives with 14 digits and the serial number with 9.
    const QString semDigito = comZeros(cUF, 2) + emissao.toString(QStringLiteral("yyMM")) + cnpjEmitente
                              + QStringLiteral("59") + numeroDeSerie + comZeros(numeroDoCFe, 6)
                              + comZeros(codigoAleatorio, 6);
    return semDigito + QString::number(Modulo11::digito(semDigito));
}

bool ChaveDeAcesso::valida(const QString &chaveComPrefixo)
{
    if (!chaveComPrefixo.startsWith(prefixo()))
        return false;
    const QString chave = chaveComPrefixo.mid(prefixo().size());
    // The last character is turned into its numeric value by subtracting '0' and compared with the
    // digit computed over the first 43.
    return Modulo11::soAlgarismos(chave, 44) && Modulo11::digito(chave.left(43)) == chave.at(43).unicode() - '0';
}
