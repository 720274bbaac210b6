/*
 * Qt Test class for ControleFimAFim. preparaFimAFim takes its rows from preparaFimAFim_data, and
 * every slot sends its requests through the one m_fimAFim.
 */
#ifndef TESTECONTROLEFIMAFIM_H
#define TESTECONTROLEFIMAFIM_H

#include "ControladorEmTeste.h"
#include "ControleFimAFim.h"

#include <QObject>

class TesteControleFimAFim : public QObject
{
    Q_OBJECT
private slots:
    void preparaFimAFim_data();
    void preparaFimAFim();
    void enviaOModeloPreenchido();
    void semAssinaturaOModeloVaiComoVeio();
    void modeloSemElementoNaoChegaAoDriver();

private:
    ControladorEmTeste<ControleFimAFim> m_fimAFim;
};

#endif
