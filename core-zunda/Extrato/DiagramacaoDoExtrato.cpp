/*
 * Maps a paper width to its column counts and millimetre widths; any value other than Mm80 gets
 * the 58 mm figures.
 */
#include "DiagramacaoDoExtrato.h"

int DiagramacaoDoExtrato::colunas(Papel papel, bool condensada)
{
    if (papel == Papel::Mm80)
        return condensada ? 64 : 48;
    return condensada ? 42 : 32;
}

double DiagramacaoDoExtrato::larguraImpressaMm(Papel papel)
{
    return papel == Papel::Mm80 ? 72.0 : 48.0;
}

double DiagramacaoDoExtrato::larguraDoPapelMm(Papel papel)
{
    return papel == Papel::Mm80 ? 80.0 : 58.0;
}
