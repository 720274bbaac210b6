/*
 * Lets a constructor check a connect result in one call: success returns at once, failure logs
 * before aborting.
 */
#include "ExigeConexao.h"

#include "Loga.h"

void exigeConexao(bool conectou, const QString &contexto, const QString &textoLogado, const QString &textoFatal)
{
    if (conectou)
        return;
    loga(5, contexto, textoLogado);
    const QString fatal = textoFatal.isEmpty() ? textoLogado : textoFatal;
    qFatal("[%s] %s", qUtf8Printable(contexto), qUtf8Printable(fatal));
}
