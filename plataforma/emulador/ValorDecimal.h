#ifndef VALORDECIMAL_H
#define VALORDECIMAL_H

#include <QString>

// Valores do CF-e em ponto fixo, como inteiros da menor casa: sem arredondamento de ponto flutuante.
class ValorDecimal
{
public:
    // "123.45" com entre `casasMinimas` e `casasMaximas` decimais (ponto obrigatório), em unidades
    // de 10^-casasMaximas. Falso quando o texto foge do formato ou o valor é grande demais.
    static bool le(const QString &texto, int casasMinimas, int casasMaximas, qint64 *valor);
    // Quantidade (4 casas) vezes preço unitário (3 casas), arredondado a centavos, metade para cima.
    static bool produtoEmCentavos(qint64 quantidade, qint64 precoUnitario, qint64 *centavos);
    // "2.00": ponto e duas casas.
    static QString emReais(qint64 centavos);
};

#endif
