#ifndef LINHADOEXTRATO_H
#define LINHADOEXTRATO_H

#include "CodigoDeBarras.h"

#include <QString>

// Uma linha do extrato já diagramado: texto que cabe nas colunas da sua fonte (alinhado com
// espaços à esquerda), um traço de lado a lado, um código de barras ou QR code centrado, ou um
// espaço em branco.
struct LinhaDoExtrato
{
    enum class Tipo { Texto, Traco, Codigo, Espaco };

    Tipo tipo = Tipo::Texto;
    QString texto;
    bool condensada = false;
    bool negrito = false;
    CodigoDeBarras codigo;
};

#endif
