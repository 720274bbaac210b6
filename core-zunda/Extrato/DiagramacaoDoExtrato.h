#ifndef DIAGRAMACAODOEXTRATO_H
#define DIAGRAMACAODOEXTRATO_H

#include "LinhaDoExtrato.h"

#include <QVector>

// O extrato diagramado uma vez para uma largura de papel: as mesmas linhas vão para a tela, o
// PDF, a impressora comum e a térmica.
struct DiagramacaoDoExtrato
{
    enum class Papel { Mm80, Mm58 };

    Papel papel = Papel::Mm80;
    QVector<LinhaDoExtrato> linhas;

    // Colunas da fonte normal e da condensada numa bobina (48/64 em 80 mm, 32/42 em 58 mm).
    static int colunas(Papel papel, bool condensada);
    // Largura impressa da bobina, em milímetros.
    static double larguraImpressaMm(Papel papel);
    // Largura do papel da bobina, em milímetros.
    static double larguraDoPapelMm(Papel papel);

    int colunas(bool condensada) const { return colunas(papel, condensada); }
};

#endif
