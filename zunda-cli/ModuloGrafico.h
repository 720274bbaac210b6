#ifndef MODULOGRAFICO_H
#define MODULOGRAFICO_H

#include "ComandoExtrato.h"

#include <QString>

class QCoreApplication;

// O que precisa do Qt Gui (a aplicação com fontes e o extrato) mora num módulo ao lado do
// programa, carregado só pelos subcomandos que o usam: os demais partem sem carregar o Qt Gui
// e as bibliotecas dele.
class ModuloGrafico
{
public:
    virtual ~ModuloGrafico() = default;

    // A aplicação com fontes e pintura; sem plataforma escolhida, a sem tela.
    virtual QCoreApplication *criaAplicacao(int &argc, char **argv) = 0;
    virtual ComandoExtrato::Resultado geraExtrato(const ComandoExtrato::Pedido &pedido) = 0;

    // O módulo do diretório do programa, carregado uma vez; nulo, com o motivo, quando não carrega.
    static ModuloGrafico *carrega(QString *erro);

private:
    static QString diretorioDoPrograma();
};

// A função que o módulo exporta e o programa procura.
#define MODULO_GRAFICO_ENTRADA "zundaModuloGrafico"

#endif
