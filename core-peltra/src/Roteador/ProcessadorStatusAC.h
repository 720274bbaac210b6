#ifndef PROCESSADORSTATUSAC_H
#define PROCESSADORSTATUSAC_H

#include "IProcessadorDeMensagens.h"

// Guarda nos dados do sistema os quatro campos do status que o aplicativo comercial manda
// pelo driver ("EnviarStatusAC"). Vive na thread do roteador e nunca responde.
class ProcessadorStatusAC : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    ProcessadorStatusAC();

public slots:
    void slot_processar(pbs::Message msg) override;

private:
    void guardaCampos(const pbs::Message &msg) const;

    static constexpr int m_camposEsperados = 4;
};

#endif
