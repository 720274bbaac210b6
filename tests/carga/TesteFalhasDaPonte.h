#ifndef TESTEFALHASDAPONTE_H
#define TESTEFALHASDAPONTE_H

#include "EquipamentoNoTerminal.h"
#include "ReceptorQueNaoLe.h"
#include "ServicoEmTeste.h"

#include <QObject>

#include <memory>

// O zuraduvuduz de verdade entre a biblioteca do driver e um equipamento de teste no
// pseudo-terminal, sob clientes que somem no meio, entrada quebrada dos dois lados e respostas
// que chegam depois do tempo limite. Depois de cada falta, o serviço segue de pé e atendendo.
class TesteFalhasDaPonte : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void milConexoesSemPedidoInteiro();
    void entradaRuimDoDriver_data();
    void entradaRuimDoDriver();
    void entradaRuimDoEquipamento_data();
    void entradaRuimDoEquipamento();
    void byteSoltoEntreMetadesDeOutroPedido();
    void doisClientesIntercalados();
    void respostaQueNaoVemSaiDaFila();
    void pedidoGrandeSeguidoDeOutro();
    // Por último: a chamada que fica sem resposta deixa o seu pedido na fila até o prazo de silêncio.
    void respostaAtrasadaNaoVaiParaOutraChamada_data();
    void respostaAtrasadaNaoVaiParaOutraChamada();

private:
    void colunasDeEntradaRuim();

    std::unique_ptr<EquipamentoNoTerminal> m_equipamento;
    std::unique_ptr<ReceptorQueNaoLe> m_receptorDeStatus;
    std::unique_ptr<ServicoEmTeste> m_servico;
    qint64 m_sessao = 1000;
};

#endif
