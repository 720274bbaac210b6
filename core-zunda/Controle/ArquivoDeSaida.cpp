/*
 * Writes a whole text file in one call, truncating any earlier content and reporting the system's
 * error text when opening fails.
 */
#include "ArquivoDeSaida.h"

#include <QFile>
#include <QTextStream>

bool ArquivoDeSaida::grava(const QString &nome, const QString &texto, QString *erro)
{
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    QTextStream saida(&arquivo);
    saida << texto;
    return true;
}
