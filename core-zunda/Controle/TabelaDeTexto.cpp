/*
 * Builds and splits the text tables for the function screen, using the "$|" and "$$" markers.
 */
#include "TabelaDeTexto.h"

const QString TabelaDeTexto::separadorDeColunas = QStringLiteral("$|");
const QString TabelaDeTexto::fimDeLinha = QStringLiteral("$$");

QString TabelaDeTexto::linha(const QStringList &celulas)
{
    return celulas.join(separadorDeColunas) + fimDeLinha;
}

QList<QStringList> TabelaDeTexto::linhas(const QString &tabela)
{
    QStringList textos = tabela.split(fimDeLinha);
    // "a$|b$$c$$" splits into "a$|b", "c" and "", and the last piece is dropped; an empty table
    // still gives one row holding one empty cell.
    if (textos.size() > 1 && textos.last().isEmpty())
        textos.removeLast();
    QList<QStringList> tabelaLida;
    tabelaLida.reserve(textos.size());
    for (const QString &texto : textos)
        tabelaLida << texto.split(separadorDeColunas);
    return tabelaLida;
}
