#include "TabelaDeTexto.h"

const QString TabelaDeTexto::separadorDeColunas = QStringLiteral("$|");
const QString TabelaDeTexto::fimDeLinha = QStringLiteral("$$");

QString TabelaDeTexto::linha(const QStringList &celulas)
{
    return celulas.join(separadorDeColunas) + fimDeLinha;
}
