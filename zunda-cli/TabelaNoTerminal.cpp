#include "TabelaNoTerminal.h"

#include "TabelaDeTexto.h"

#include <QJsonObject>

#include <algorithm>

namespace {

constexpr int espacoEntreColunas = 2;
// As primeiras colunas (rótulos, data, processo) cabem nisto; a última fica com o resto da linha.
constexpr int maiorRotulo = 36;
constexpr int maiorColunaInterna = 19;

} // namespace

TabelaNoTerminal::TabelaNoTerminal(const QString &tabela)
{
    for (const QString &linha : tabela.split(TabelaDeTexto::fimDeLinha)) {
        if (!linha.isEmpty())
            m_linhas << linha.split(TabelaDeTexto::separadorDeColunas);
    }
}

QList<int> TabelaNoTerminal::largurasDasColunas() const
{
    int colunas = 0;
    for (const QStringList &linha : m_linhas)
        colunas = std::max(colunas, int(linha.size()));
    QList<int> larguras;
    int usada = 0;
    for (int coluna = 0; coluna + 1 < colunas; ++coluna) {
        int natural = 1;
        for (const QStringList &linha : m_linhas)
            natural = std::max(natural, int(linha.value(coluna).size()));
        larguras << std::min(natural, colunas == 2 ? maiorRotulo : maiorColunaInterna);
        usada += larguras.last() + espacoEntreColunas;
    }
    larguras << std::max(largura - usada, 10);
    return larguras;
}

// Quebra nos espaços quando dá, no meio da palavra quando ela sozinha passa da largura.
QStringList TabelaNoTerminal::quebra(const QString &texto, int largura)
{
    QStringList partes;
    QString resto = texto.simplified();
    while (resto.size() > largura) {
        int corte = resto.lastIndexOf(QLatin1Char(' '), largura);
        if (corte <= 0)
            corte = largura;
        partes << resto.left(corte).trimmed();
        resto = resto.mid(corte).trimmed();
    }
    partes << resto;
    return partes;
}

QStringList TabelaNoTerminal::linhas() const
{
    const QList<int> larguras = largurasDasColunas();
    QStringList saida;
    int linhaDoTraco = -1;
    for (int indice = 0; indice < m_linhas.size(); ++indice) {
        QList<QStringList> celulas;
        int alturaDaLinha = 1;
        for (int coluna = 0; coluna < larguras.size(); ++coluna) {
            celulas << quebra(m_linhas.at(indice).value(coluna), larguras.at(coluna));
            alturaDaLinha = std::max(alturaDaLinha, int(celulas.last().size()));
        }
        for (int parte = 0; parte < alturaDaLinha; ++parte) {
            QString texto;
            for (int coluna = 0; coluna < larguras.size(); ++coluna) {
                const QString celula = celulas.at(coluna).value(parte);
                texto += coluna + 1 < larguras.size() ? celula.leftJustified(larguras.at(coluna) + espacoEntreColunas)
                                                      : celula;
            }
            QString linha = texto.left(largura);
            while (linha.endsWith(QLatin1Char(' ')))
                linha.chop(1);
            saida << linha;
        }
        if (indice == 0) {
            linhaDoTraco = saida.size();
            saida << QString();
        }
    }
    // O traço sob o cabeçalho tem a largura da linha mais larga.
    int maisLarga = 0;
    for (const QString &linha : saida)
        maisLarga = std::max(maisLarga, int(linha.size()));
    if (linhaDoTraco >= 0)
        saida[linhaDoTraco] = QString(maisLarga, QLatin1Char('-'));
    return saida;
}

QJsonArray TabelaNoTerminal::json() const
{
    QJsonArray linhas;
    if (m_linhas.isEmpty())
        return linhas;
    const QStringList cabecalho = m_linhas.first();
    for (int indice = 1; indice < m_linhas.size(); ++indice) {
        QJsonObject linha;
        for (int coluna = 0; coluna < m_linhas.at(indice).size(); ++coluna)
            linha.insert(cabecalho.value(coluna, QStringLiteral("coluna%1").arg(coluna + 1)),
                         m_linhas.at(indice).at(coluna));
        linhas << linha;
    }
    return linhas;
}
