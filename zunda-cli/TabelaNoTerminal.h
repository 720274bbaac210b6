#ifndef TABELANOTERMINAL_H
#define TABELANOTERMINAL_H

#include <QJsonArray>
#include <QList>
#include <QStringList>

// A tabela em texto dos intérpretes (colunas "$|", linhas "$$", a primeira é o cabeçalho) em
// linhas de texto e em JSON: um objeto por linha, com o cabeçalho como nomes. Num terminal as
// células quebram para caber em 80 colunas; num pipe cada linha da tabela é uma linha só, para o
// grep achar o que procura. Uma palavra nunca é cortada (a chave de 44 algarismos fica inteira).
class TabelaNoTerminal
{
public:
    static constexpr int largura = 80;

    explicit TabelaNoTerminal(const QString &tabela);

    // Com `quebrando`, cabe em `largura` colunas (menos uma palavra maior que a célula).
    QStringList linhas(bool quebrando) const;
    static bool saidaEhTerminal();
    QJsonArray json() const;
    bool vazia() const { return m_linhas.size() < 2; }
    // O texto em linhas de até `largura` colunas, quebrado entre palavras.
    static QStringList quebra(const QString &texto, int largura);

private:
    QList<int> largurasDasColunas(bool quebra) const;

    QList<QStringList> m_linhas;
};

#endif
