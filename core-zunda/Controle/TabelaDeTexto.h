#ifndef TABELADETEXTO_H
#define TABELADETEXTO_H

#include <QStringList>

// Tabela em texto que a tela de funções mostra: colunas separadas por "$|", cada linha terminada por "$$".
class TabelaDeTexto
{
public:
    static QString linha(const QStringList &celulas);

    static const QString separadorDeColunas;
    static const QString fimDeLinha;
};

#endif
