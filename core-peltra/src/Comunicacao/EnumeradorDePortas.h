#ifndef ENUMERADORDEPORTAS_H
#define ENUMERADORDEPORTAS_H

#include "IEnumeradorDePortas.h"

// As portas que o Qt Serial Port encontra no sistema.
class EnumeradorDePortas : public IEnumeradorDePortas
{
public:
    QList<PortaSerialEncontrada> portas() const override;
};

#endif
