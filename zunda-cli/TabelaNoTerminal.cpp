/*
 * Turns a text table into rows of cells and renders them either as aligned terminal lines or as a
 * JSON array. The constructor keeps the parsed rows. largurasDasColunas sizes each column, linhas
 * wraps every cell with quebra to its column's width and pads all but the last column, and json
 * pairs each later row with the first row's cells as names. The first row is treated as the header
 * by both outputs: linhas puts a dash rule after it.
 */
#include "TabelaNoTerminal.h"

#include "TabelaDeTexto.h"

#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace {

// Gap after every column but the last, counted both when budgeting widths and when padding cells.
constexpr int espacoEntreColunas = 2;
// As primeiras colunas (rótulos, data, processo) cabem nisto; a última fica com o resto da linha.
constexpr int maiorRotulo = 36;
// Used instead of maiorRotulo whenever the table has more than two columns.
constexpr int maiorColunaInterna = 19;

} // namespace

TabelaNoTerminal::TabelaNoTerminal(const QString &tabela)
{
    for (const QStringList &celulas : TabelaDeTexto::linhas(tabela)) {
        // Rows that are exactly one empty cell are dropped, so they add no output line and no JSON
        // object.
        if (celulas != QStringList(QString()))
            m_linhas << celulas;
    }
}

QList<int> TabelaNoTerminal::largurasDasColunas(bool quebrando) const
{
    int colunas = 0;
    for (const QStringList &linha : m_linhas)
        colunas = std::max(colunas, int(linha.size()));
    QList<int> larguras;
    int usada = 0;
    // Only columns before the last get a computed width; with zero or one column this loop adds
    // nothing.
    for (int coluna = 0; coluna + 1 < colunas; ++coluna) {
        // Starts at 1 so a column that is empty in every row still gets a nonzero width.
        int natural = 1;
        for (const QStringList &linha : m_linhas)
            natural = std::max(natural, int(linha.value(coluna).size()));
        // Example: with two columns and a 50-character label, the first width is min(50, 36) = 36;
        // with three columns a 25-character date gets 19.
        larguras << (quebrando ? std::min(natural, colunas == 2 ? maiorRotulo : maiorColunaInterna) : natural);
        usada += larguras.last() + espacoEntreColunas;
    }
    // The last column takes what is left of the 80 columns, at least 10: two columns with a
    // 36-wide label give 80 − 38 = 42. Unwrapped, it is unbounded so quebra never breaks.
    larguras << (quebrando ? std::max(largura - usada, 10) : std::numeric_limits<int>::max());
    return larguras;
}

// Quebra só nos espaços: a palavra maior que a largura fica inteira na sua linha e passa dela.
QStringList TabelaNoTerminal::quebra(const QString &texto, int largura)
{
    QStringList partes;
    QString linha;
    for (const QString &palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A new line starts only when the current one already has text, so a word wider than
        // `largura` sits whole on its own line. Width 10: "abc defgh ij" gives "abc defgh" and
        // "ij".
        if (!linha.isEmpty() && linha.size() + 1 + palavra.size() > largura) {
            partes << linha;
            linha.clear();
        }
        linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    // The pending line is always appended, so empty text yields one empty string and every cell
    // has at least one line.
    partes << linha;
    return partes;
}

QStringList TabelaNoTerminal::linhas(bool quebrando) const
{
    const QList<int> larguras = largurasDasColunas(quebrando);
    QStringList saida;
    int linhaDoTraco = -1;
    for (int indice = 0; indice < m_linhas.size(); ++indice) {
        QList<QStringList> celulas;
        int alturaDaLinha = 1;
        for (int coluna = 0; coluna < larguras.size(); ++coluna) {
            // simplified turns newlines and runs of spaces into single spaces; a row shorter than
            // the table gets empty strings for its missing cells.
            celulas << quebra(m_linhas.at(indice).value(coluna).simplified(), larguras.at(coluna));
            alturaDaLinha = std::max(alturaDaLinha, int(celulas.last().size()));
        }
        // A table row spans as many output lines as its tallest wrapped cell; shorter cells
        // contribute empty strings past their end.
        for (int parte = 0; parte < alturaDaLinha; ++parte) {
            QString texto;
            for (int coluna = 0; coluna < larguras.size(); ++coluna) {
                const QString celula = celulas.at(coluna).value(parte);
                // leftJustified pads but does not truncate, so an overlong word shifts the
                // following columns right.
                texto += coluna + 1 < larguras.size() ? celula.leftJustified(larguras.at(coluna) + espacoEntreColunas)
                                                      : celula;
            }
            QString linha = texto;
            // Empty trailing cells would otherwise leave padding at the end of the line.
            while (linha.endsWith(QLatin1Char(' ')))
                linha.chop(1);
            saida << linha;
        }
        if (indice == 0) {
            // Reserves the rule line right after the header's lines; it is filled at the end
            // because its width depends on every later row.
            linhaDoTraco = saida.size();
            saida << QString();
        }
    }
    // O traço sob o cabeçalho tem a largura da linha mais larga.
    int maisLarga = 0;
    for (const QString &linha : saida)
        maisLarga = std::max(maisLarga, int(linha.size()));
    // With no rows the index stays -1 and the output is empty.
    if (linhaDoTraco >= 0)
        saida[linhaDoTraco] = QString(maisLarga, QLatin1Char('-'));
    return saida;
}

QJsonArray TabelaNoTerminal::json() const
{
    QJsonArray linhas;
    if (m_linhas.isEmpty())
        return linhas;
    // Header cells name the values; a column past the header is named by position, e.g. the fourth
    // cell under a three-cell header becomes "coluna4". A repeated header name keeps only the
    // later column's value.
    const QStringList cabecalho = m_linhas.first();
    for (int indice = 1; indice < m_linhas.size(); ++indice) {
        QJsonObject linha;
        // Iterates the data row's own cells, so a short row produces an object with fewer keys.
        for (int coluna = 0; coluna < m_linhas.at(indice).size(); ++coluna)
            linha.insert(cabecalho.value(coluna, QStringLiteral("coluna%1").arg(coluna + 1)),
                         m_linhas.at(indice).at(coluna));
        linhas << linha;
    }
    return linhas;
}
