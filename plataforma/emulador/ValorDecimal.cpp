/*
 * Converts CF-e decimal text into fixed-point integers and back, so sale arithmetic never uses
 * floating point. le turns text into units of the smallest decimal place. produtoEmCentavos
 * multiplies two such values and rounds the result to cents. emReais prints cents with a point and
 * two places.
 */
#include "ValorDecimal.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Acima disto nenhum campo de valor do CF-e cabe no seu formato.
constexpr int maximoDeAlgarismosInteiros = 13;

} // namespace

bool ValorDecimal::le(const QString &texto, int casasMinimas, int casasMaximas, qint64 *valor)
{
    // Only digits, a point and more digits match, so a sign, an exponent, a missing point or
    // missing decimals all fail here.
    static const QRegularExpression formato(QStringLiteral("^([0-9]+)\\.([0-9]+)$"));
    const QRegularExpressionMatch partes = formato.match(texto);
    if (!partes.hasMatch())
        return false;
    const QString inteira = partes.captured(1);
    const QString decimais = partes.captured(2);
    if (inteira.size() > maximoDeAlgarismosInteiros || decimais.size() < casasMinimas
        || decimais.size() > casasMaximas)
        return false;
    *valor = (inteira + decimais.leftJustified(casasMaximas, QLatin1Char('0'))).toLongLong();
    return true;
}

bool ValorDecimal::produtoEmCentavos(qint64 quantidade, qint64 precoUnitario, qint64 *centavos)
{
    // Rejects products whose rounding addend would overflow. A zero price skips the division and
    // yields 0.
    if (precoUnitario != 0 && quantidade > (std::numeric_limits<qint64>::max() - 50000) / precoUnitario)
        return false;
    // 4 + 3 casas no produto; 5 delas saem no arredondamento.
    *centavos = (quantidade * precoUnitario + 50000) / 100000;
    return true;
}

QString ValorDecimal::emReais(qint64 centavos)
{
    // The sign is kept apart so the remainder is padded from the absolute value, which turns -5
    // into "-0.05".
    const QString sinal = centavos < 0 ? QStringLiteral("-") : QString();
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    return sinal + QStringLiteral("%1.%2").arg(absoluto / 100).arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}
