#ifndef TESTERECUPERACAODAPONTE_H
#define TESTERECUPERACAODAPONTE_H

#include <QObject>

// O zuraduvuduz de verdade diante do que acontece numa loja: porta tomada por outro programa,
// equipamento ausente ou mudo, configurações sem onde gravar, semanas sem ninguém olhar.
// Cada caso sobe um serviço novo, para começar do estado da partida.
class TesteRecuperacaoDaPonte : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void reaberturaQueFalhaEhPerdaDoEnlace();
    void identificadorSemOndeGuardar();
    void equipamentoMudoReiniciaOEnlace();
    void pedidoSemEquipamentoVaiAoLog();
    void respostaSemPedidoNaoVaiANinguem();
    void logsAntigosApagadosNaPartida();
};

#endif
