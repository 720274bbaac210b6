#ifndef CONTROLEATIVACAO_H
#define CONTROLEATIVACAO_H

#include "IControl.h"

// Ativa o equipamento com o código escolhido, o CNPJ do estabelecimento e a UF.
class ControleAtivacao : public IControl
{
    Q_OBJECT
public:
    ControleAtivacao();

public slots:
    void executa(IC_param valores) override;

private:
    void ativa(const IC_param &valores, IC_param &resultados);
};

#endif
