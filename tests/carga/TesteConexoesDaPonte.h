#ifndef TESTECONEXOESDAPONTE_H
#define TESTECONEXOESDAPONTE_H

#include "EquipamentoNoTerminal.h"
#include "ReceptorQueNaoLe.h"
#include "ServicoEmTeste.h"

#include <QObject>

#include <memory>

// O zuraduvuduz de verdade sob clientes que abrem conexões e não falam, ou param no meio de uma
// mensagem: o número de conexões e o tempo sem atividade têm limite, e quem chega depois é atendido.
class TesteConexoesDaPonte : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void milConexoesOciosas();
    void semDescritorLivreVoltaAAceitar();

private:
    std::unique_ptr<EquipamentoNoTerminal> m_equipamento;
    std::unique_ptr<ReceptorQueNaoLe> m_receptorDeStatus;
    std::unique_ptr<ServicoEmTeste> m_servico;
};

#endif
