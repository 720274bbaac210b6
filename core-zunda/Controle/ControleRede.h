#ifndef CONTROLEREDE_H
#define CONTROLEREDE_H

#include "IControl.h"

// Configura as interfaces de rede do equipamento: o cabo no SAT, até três interfaces no MF-e.
class ControleRede : public IControl
{
    Q_OBJECT
public:
    ControleRede();

public slots:
    void executa(IC_param valores) override;

private:
    void configura(const IC_param &valores, IC_param &resultados);
};

#endif
