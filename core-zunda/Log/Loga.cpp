/*
 * Forwards each call to the logger held by the global registry when both exist. logaExcecao builds
 * the exception text and always logs it at level 5 through loga.
 */
#include "Loga.h"

#include "ILogDebug.h"
#include "RegistroDeComponentes.h"

void loga(int nivel, const QString &contexto, const QString &mensagem)
{
    if (registroDeComponentes && registroDeComponentes->obtemLog())
        registroDeComponentes->obtemLog()->insereLog(nivel, contexto, mensagem);
}

void logaExcecao(const QString &contexto, const char *operacao, const std::exception *excecao)
{
    const QString texto = QStringLiteral("Exception em %1().").arg(QLatin1String(operacao));
    loga(5, contexto, excecao ? texto + QStringLiteral(" Erro=%1").arg(QString::fromLocal8Bit(excecao->what())) : texto);
}
