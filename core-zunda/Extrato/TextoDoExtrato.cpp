/*
 * Formats CF-e field values as they appear on the receipt and fits text into the paper's columns.
 * The formatting functions take the XML strings as they are and return the input unchanged when it
 * lacks the expected shape. quebra, emDuasColunas and centralizado count one column per QChar.
 * emDuasColunas builds on quebra for anything that does not fit on one line.
 */
#include "TextoDoExtrato.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A dot goes before each digit that starts a group of three, counted from the right. For
// "1234567", positions 1 and 4 leave 6 and 3 digits after them, giving "1.234.567". Only digits
// reach this function, because valor keeps the sign apart.
QString separaMilhares(const QString &inteiro)
{
    QString resultado;
    for (int i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            resultado += QLatin1Char('.');
        resultado += inteiro.at(i);
    }
    return resultado;
}

} // namespace

QString TextoDoExtrato::valor(const QString &xml)
{
    // The pattern is a sign, an integer part and an optional decimal part. Anything else, such as
    // "", "1e3" or " 5", is returned unchanged. "-1234.50" becomes "-1.234,50": decimal digits are
    // kept as written, neither rounded nor padded.
    static const QRegularExpression numero(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch partes = numero.match(xml);
    if (!partes.hasMatch())
        return xml;
    QString texto = partes.captured(1) + separaMilhares(partes.captured(2));
    if (!partes.captured(3).isEmpty())
        texto += QLatin1Char(',') + partes.captured(3);
    return texto;
}

QString TextoDoExtrato::quantidade(const QString &xml)
{
    static const QRegularExpression zerosAFrente(QStringLiteral("\\.?0+$"));
    // Without a dot, removing trailing zeros would turn "100" into "1", so integers go straight to
    // valor.
    if (!xml.contains(QLatin1Char('.')))
        return valor(xml);
    QString semZeros = xml;
    // Removes trailing zeros and a dot left bare: "10.0" becomes "10" and "100.500" becomes
    // "100.5". ".000" becomes empty and is shown as "0".
    semZeros.remove(zerosAFrente);
    return valor(semZeros.isEmpty() ? QStringLiteral("0") : semZeros);
}

QString TextoDoExtrato::documento(const QString &algarismos)
{
    static const QRegularExpression soAlgarismos(QStringLiteral("^[0-9]+$"));
    if (!soAlgarismos.match(algarismos).hasMatch())
        return algarismos;
    // 11 digits take the CPF shape 3.3.3-2 and 14 digits the CNPJ shape 2.3.3/4-2. Other lengths,
    // or any non-digit, come back as given.
    if (algarismos.size() == 11)
        return QStringLiteral("%1.%2.%3-%4")
            .arg(algarismos.mid(0, 3), algarismos.mid(3, 3), algarismos.mid(6, 3), algarismos.mid(9, 2));
    if (algarismos.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(algarismos.mid(0, 2), algarismos.mid(2, 3), algarismos.mid(5, 3), algarismos.mid(8, 4),
                 algarismos.mid(12, 2));
    return algarismos;
}

QString TextoDoExtrato::chaveEmGrupos(const QString &chave)
{
    QStringList grupos;
    // A length that is not a multiple of 4 leaves a shorter last group; an empty key gives "".
    for (int i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(QLatin1Char(' '));
}

QString TextoDoExtrato::dataEHora(const QString &data, const QString &hora)
{
    // Positions are taken without checking, expecting AAAAMMDD and HHMMSS. Shorter input yields
    // empty pieces rather than an error.
    return QStringLiteral("%1/%2/%3 - %4:%5:%6")
        .arg(data.mid(6, 2), data.mid(4, 2), data.left(4), hora.left(2), hora.mid(2, 2), hora.mid(4, 2));
}

QString TextoDoExtrato::nomeDoPagamento(const QString &codigo)
{
    static const QList<QPair<QString, QString>> nomes = {
        {QStringLiteral("01"), QStringLiteral("Dinheiro")},
        {QStringLiteral("02"), QStringLiteral("Cheque")},
        {QStringLiteral("03"), QStringLiteral("Cartão de Crédito")},
        {QStringLiteral("04"), QStringLiteral("Cartão de Débito")},
        {QStringLiteral("05"), QStringLiteral("Crédito Loja")},
        {QStringLiteral("10"), QStringLiteral("Vale Alimentação")},
        {QStringLiteral("11"), QStringLiteral("Vale Refeição")},
        {QStringLiteral("12"), QStringLiteral("Vale Presente")},
        {QStringLiteral("13"), QStringLiteral("Vale Combustível")},
        {QStringLiteral("15"), QStringLiteral("Boleto Bancário")},
        {QStringLiteral("16"), QStringLiteral("Depósito Bancário")},
        {QStringLiteral("17"), QStringLiteral("Pix")},
        {QStringLiteral("18"), QStringLiteral("Carteira Digital")},
        {QStringLiteral("19"), QStringLiteral("Cashback / crédito virtual")},
        {QStringLiteral("90"), QStringLiteral("Sem Pagamento")},
        {QStringLiteral("99"), QStringLiteral("Outros")},
    };
    for (const auto &nome : nomes)
        if (nome.first == codigo)
            return nome.second;
    // An unknown code such as "07" becomes "Outros (07)", so the code still appears on the
    // receipt.
    return QStringLiteral("Outros (%1)").arg(codigo);
}

QString TextoDoExtrato::semTipografia(const QString &texto)
{
    static const QList<QPair<QChar, QString>> simples = {
        {QChar(0x2010), QStringLiteral("-")},   {QChar(0x2011), QStringLiteral("-")},
        {QChar(0x2012), QStringLiteral("-")},   {QChar(0x2013), QStringLiteral("-")},
        {QChar(0x2014), QStringLiteral("-")},   {QChar(0x2015), QStringLiteral("-")},
        {QChar(0x2212), QStringLiteral("-")},   {QChar(0x2018), QStringLiteral("'")},
        {QChar(0x2019), QStringLiteral("'")},   {QChar(0x201A), QStringLiteral("'")},
        {QChar(0x2032), QStringLiteral("'")},   {QChar(0x201C), QStringLiteral("\"")},
        {QChar(0x201D), QStringLiteral("\"")},  {QChar(0x201E), QStringLiteral("\"")},
        {QChar(0x2033), QStringLiteral("\"")},  {QChar(0x2026), QStringLiteral("...")},
        {QChar(0x2022), QStringLiteral("*")},   {QChar(0x2122), QStringLiteral("TM")},
        {QChar(0x20AC), QStringLiteral("EUR")}, {QChar(0x2009), QStringLiteral(" ")},
        {QChar(0x202F), QStringLiteral(" ")},
    };
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        // Every mapped character is at or above U+2010, so anything below 0x2000 skips the search.
        // Characters without a mapping pass through unchanged.
        if (c.unicode() < 0x2000) {
            resultado += c;
            continue;
        }
        const auto troca = std::find_if(simples.cbegin(), simples.cend(), [c](const auto &par) { return par.first == c; });
        if (troca == simples.cend())
            resultado += c;
        else
            resultado += troca->second;
    }
    return resultado;
}

QStringList TextoDoExtrato::quebra(const QString &texto, int colunas)
{
    QStringList linhas;
    QString linha;
    // SkipEmptyParts collapses runs of spaces; other whitespace, such as tabs, stays inside words.
    const QStringList palavras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &palavra : palavras) {
        // A word joins the current line when it fits with one separating space.
        if (!linha.isEmpty() && linha.size() + 1 + palavra.size() <= colunas) {
            linha += QLatin1Char(' ') + palavra;
            continue;
        }
        if (!linha.isEmpty())
            linhas << linha;
        // Pedaços tirados por posição: a palavra nunca é copiada de novo a cada linha.
        int inicio = 0;
        // Example with colunas 4 and the word "abcdefghij": "abcd" and "efgh" are emitted, and
        // "ij" stays open as the current line so the next word can join it. colunas must be above
        // zero, because each cut advances by colunas.
        for (; palavra.size() - inicio > colunas; inicio += colunas)
            linhas << palavra.mid(inicio, colunas);
        linha = palavra.mid(inicio);
    }
    // Empty or all-space text still yields one empty line, which emDuasColunas relies on when it
    // calls last().
    if (!linha.isEmpty() || linhas.isEmpty())
        linhas << linha;
    return linhas;
}

QStringList TextoDoExtrato::emDuasColunas(const QString &esquerda, const QString &direita, int colunas)
{
    // When both fit, the gap pads the line to exactly colunas. With colunas 12, "Total" and
    // "12,50" give "Total  12,50".
    if (esquerda.size() + 1 + direita.size() <= colunas)
        return {esquerda + QString(colunas - esquerda.size() - direita.size(), QLatin1Char(' ')) + direita};
    QStringList linhas = quebra(esquerda, colunas);
    const QString &ultima = linhas.last();
    // The value goes at the end of the wrapped label's last line when it fits; otherwise it goes
    // on its own right-aligned lines. With colunas 10, the same pair gives "Total" and then "
    // 12,50".
    if (ultima.size() + 1 + direita.size() <= colunas)
        linhas.last() = ultima + QString(colunas - ultima.size() - direita.size(), QLatin1Char(' ')) + direita;
    else
        for (const QString &parte : quebra(direita, colunas))
            linhas << parte.rightJustified(colunas);
    return linhas;
}

QString TextoDoExtrato::centralizado(const QString &texto, int colunas)
{
    // Only left padding is added, and an odd leftover column stays on the right. Text as wide as
    // colunas or wider is returned unchanged.
    return QString(qMax(0, (colunas - texto.size()) / 2), QLatin1Char(' ')) + texto;
}
