#ifndef CONTROLEVINCULACAO_H
#define CONTROLEVINCULACAO_H

#include "IControl.h"

// Vincula o aplicativo comercial ao equipamento: os dois CNPJs e a assinatura do aplicativo.
class ControleVinculacao : public IControl
{
    Q_OBJECT
public:
    ControleVinculacao();

public slots:
    void executa(IC_param valores) override;

private:
    void vincula(const IC_param &valores, IC_param &resultados);
};

#endif
