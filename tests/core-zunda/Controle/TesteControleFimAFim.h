#ifndef TESTECONTROLEFIMAFIM_H
#define TESTECONTROLEFIMAFIM_H

#include "ControladorEmTeste.h"
#include "ControleFimAFim.h"

#include <QObject>

#include <memory>

class TesteControleFimAFim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void preparaFimAFim_data();
    void preparaFimAFim();
    void enviaOModeloPreenchido();
    void semAssinaturaOModeloVaiComoVeio();
    void modeloSemElementoNaoChegaAoDriver();

private:
    std::unique_ptr<ControladorEmTeste<ControleFimAFim>> m_fimAFim;
};

#endif
