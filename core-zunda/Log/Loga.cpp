#include "Loga.h"

#include "ILogDebug.h"
#include "RegistroDeComponentes.h"

void loga(int nivel, const QString &contexto, const QString &mensagem)
{
    if (registroDeComponentes && registroDeComponentes->obtemLog())
        registroDeComponentes->obtemLog()->insereLog(nivel, contexto, mensagem);
}
