/*
 * Wraps Qt's Base64 so that encoding gives an empty array for null or empty input, and decoding
 * reads only up to the first character outside the standard alphabet, so "=" padding also ends it.
 */
#include "Codificacao.h"

namespace codificacao {

namespace {

bool pertenceAoAlfabeto(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

QByteArray Codificacao::codificaBase64(const char *bytes, int tamanho)
{
    if (!bytes || tamanho <= 0)
        return QByteArray();
    return QByteArray::fromRawData(bytes, tamanho).toBase64();
}

QByteArray Codificacao::decodificaBase64(const QByteArray &texto)
{
    int fim = 0;
    while (fim < texto.size() && pertenceAoAlfabeto(texto.at(fim)))
        ++fim;
    // Um caractere sozinho no último grupo não forma byte algum.
    if (fim % 4 == 1)
        --fim;
    // For example, "QUJD=x" keeps "QUJD", and "QUJDR" drops the lone "R".
    return QByteArray::fromBase64(texto.left(fim));
}

} // namespace codificacao
