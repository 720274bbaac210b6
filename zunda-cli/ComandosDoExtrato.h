#ifndef COMANDOSDOEXTRATO_H
#define COMANDOSDOEXTRATO_H

class ExecucaoDoSubcomando;
class ResultadoDoComando;

// O extrato de um CF-e gravado antes, pelo módulo gráfico; não fala com o equipamento.
class ComandosDoExtrato
{
public:
    static ResultadoDoComando extrato(ExecucaoDoSubcomando &execucao);
};

#endif
