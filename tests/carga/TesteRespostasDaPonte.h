#ifndef TESTERESPOSTASDAPONTE_H
#define TESTERESPOSTASDAPONTE_H

#include <QObject>

// Cada resposta chega a quem a pediu e a nenhum outro, com o zuraduvuduz de verdade entre a
// biblioteca do driver e um equipamento de teste: pedidos que o equipamento descarta, respostas
// com outro código, lentas ou cortadas, equipamento congelado ou ausente, e clientes que prendem
// vagas ou memória, vendas abandonadas e repetidas, pedidos travados. Os prazos da ponte vêm
// encurtados no peltra.ini.
class TesteRespostasDaPonte : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void pedidoSemRespostaNaoDeslocaAsSeguintes_data();
    void pedidoSemRespostaNaoDeslocaAsSeguintes();
    void respostaComOutroCodigoChegaAQuemPediu();
    void respostaDepoisDoPrazoDeSilencioChegaAQuemEspera();
    void equipamentoCongeladoVoltaComOReinicio();
    void respostaCortadaNaoPrendeAsSeguintes_data();
    void respostaCortadaNaoPrendeAsSeguintes();
    void conexoesQuePrendemVagasNaoBarramAChamada_data();
    void conexoesQuePrendemVagasNaoBarramAChamada();
    void pedidosGrandesDeSessentaConexoes();
    void semEquipamentoAChamadaVoltaNaHora();
    void vendaAbandonadaERepetida_data();
    void vendaAbandonadaERepetida();
    void chamadaAtendidaComAPonteSobCarga_data();
    void chamadaAtendidaComAPonteSobCarga();
    void pedidoTravadoLiberaALinha_data();
    void pedidoTravadoLiberaALinha();
};

#endif
