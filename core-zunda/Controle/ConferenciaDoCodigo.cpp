/*
 * Checks in a fixed order and reports only the first failure: shorter than 8, longer than 32,
 * different from the confirmation, then the character set.
 */
#include "ConferenciaDoCodigo.h"

#include <QRegularExpression>

bool ConferenciaDoCodigo::confere(const QString &codigo, const QString &confirmacao, PASSOS_EXECUCAO *falha)
{
    // Only ASCII letters and digits match, so a string such as "código12" fails.
    static const QRegularExpression alfanumerico(QStringLiteral("^[A-Za-z0-9]*$"));
    if (codigo.size() < 8)
        *falha = ERRO_CODIGO_CURTO;
    else if (codigo.size() > 32)
        *falha = ERRO_CODIGO_LONGO;
    else if (codigo != confirmacao)
        *falha = ERRO_CODIGO_DIFERENTE;
    else if (!alfanumerico.match(codigo).hasMatch())
        *falha = ERRO_CODIGO_CURTO;
    else
        return true;
    return false;
}
