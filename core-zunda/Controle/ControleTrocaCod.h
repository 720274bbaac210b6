#ifndef CONTROLETROCACOD_H
#define CONTROLETROCACOD_H

#include "IControl.h"

// Troca o código de ativação (ou o de emergência) do equipamento; não guarda nada.
class ControleTrocaCod : public IControl
{
    Q_OBJECT
public:
    ControleTrocaCod();

public slots:
    void executa(IC_param valores) override;

private:
    void troca(const IC_param &valores, IC_param &resultados);
};

#endif
