/*
 * Ends the process when a needed signal connection fails, logging the failure first.
 */
#include "ExigeConexao.h"

#include "Loga.h"

void exigeConexao(bool conectou, const QString &classe, const QString &mensagem)
{
    if (conectou)
        return;
    loga(5, classe, mensagem);
    qFatal("[%s] %s", qUtf8Printable(classe), qUtf8Printable(mensagem));
}
