#ifndef TABELADETEXTO_H
#define TABELADETEXTO_H

#include <QStringList>

// Tabela em texto que a tela de funções mostra: colunas separadas por "$|", cada linha terminada por "$$".
class TabelaDeTexto
{
public:
    static QString linha(const QStringList &celulas);
    // As linhas da tabela, cada uma nas suas células; a parte vazia depois do último "$$" não é linha.
    static QList<QStringList> linhas(const QString &tabela);

    static const QString separadorDeColunas;
    static const QString fimDeLinha;
};

#endif
