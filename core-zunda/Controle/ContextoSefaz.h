#ifndef CONTEXTOSEFAZ_H
#define CONTEXTOSEFAZ_H

#include "ContadorDeSessoes.h"
#include "DriverSefaz.h"

// O driver do equipamento e o contador de sessões, um de cada por processo.
// Criado pelo primeiro controlador, na thread principal; nunca é destruído.
class ContextoSefaz
{
public:
    static ContextoSefaz &instancia();

    int proximaSessao() { return m_sessoes.proxima(); }
    DriverSefaz &driver() { return m_driver; }

    ContextoSefaz(const ContextoSefaz &) = delete;
    ContextoSefaz &operator=(const ContextoSefaz &) = delete;

private:
    ContextoSefaz() = default;

    ContadorDeSessoes m_sessoes;
    DriverSefaz m_driver;
};

#endif
