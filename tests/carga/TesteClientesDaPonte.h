#ifndef TESTECLIENTESDAPONTE_H
#define TESTECLIENTESDAPONTE_H

#include <QObject>

// Vários programas da loja falam com a ponte ao mesmo tempo, alguns sem cuidado nenhum: um
// cliente que manda mais depressa do que o equipamento atende não deixa os outros sem vez.
// Cada caso sobe um serviço novo: a rajada que fica para trás não atrasa o caso seguinte.
class TesteClientesDaPonte : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void rajadaDeUmClienteNaoFazOutroEsperar();
    void inundacaoDePedidosGrandesNaoEncheAMemoria();
    void conexaoSegurandoAVezNaoEhSemAtividade();
};

#endif
