#ifndef TABELANOTERMINAL_H
#define TABELANOTERMINAL_H

#include <QJsonArray>
#include <QList>
#include <QStringList>

// A tabela em texto dos intérpretes (colunas "$|", linhas "$$", a primeira é o cabeçalho) em
// linhas de terminal que cabem em 80 colunas, e em JSON: um objeto por linha, com o cabeçalho
// como nomes.
class TabelaNoTerminal
{
public:
    static constexpr int largura = 80;

    explicit TabelaNoTerminal(const QString &tabela);

    QStringList linhas() const;
    QJsonArray json() const;
    bool vazia() const { return m_linhas.size() < 2; }

private:
    QList<int> largurasDasColunas() const;
    static QStringList quebra(const QString &texto, int largura);

    QList<QStringList> m_linhas;
};

#endif
