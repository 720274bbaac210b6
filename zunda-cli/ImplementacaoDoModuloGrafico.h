#ifndef IMPLEMENTACAODOMODULOGRAFICO_H
#define IMPLEMENTACAODOMODULOGRAFICO_H

#include "ModuloGrafico.h"

// O lado do módulo: a QGuiApplication e o extrato, ligados ao Qt Gui.
class ImplementacaoDoModuloGrafico : public ModuloGrafico
{
public:
    QCoreApplication *criaAplicacao(int &argc, char **argv) override;
    ComandoExtrato::Resultado geraExtrato(const ComandoExtrato::Pedido &pedido) override;
};

#endif
