/*
 * Computes modulus-11 check digits and uses them to validate the last two digits of a CNPJ.
 */
#include "Modulo11.h"

int Modulo11::digito(const QString &digitos)
{
    int soma = 0;
    int peso = 2;
    for (int i = digitos.size() - 1; i >= 0; --i) {
        // Weights run 2 to 9 from the rightmost digit and then wrap to 2. For "12": 2·2 + 1·3 = 7,
        // 7 % 11 = 7, and the digit is 11 − 7 = 4.
        soma += (digitos.at(i).unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool Modulo11::cnpjConfere(const QString &cnpj)
{
    // soAlgarismos runs first, so at(12) and at(13) are in range. The second check also weighs the
    // first check digit.
    return soAlgarismos(cnpj, 14) && digito(cnpj.left(12)) == cnpj.at(12).unicode() - '0'
           && digito(cnpj.left(13)) == cnpj.at(13).unicode() - '0';
}

bool Modulo11::soAlgarismos(const QString &texto, int tamanho)
{
    if (texto.size() != tamanho)
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
