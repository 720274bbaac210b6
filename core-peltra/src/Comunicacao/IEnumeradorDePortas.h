#ifndef IENUMERADORDEPORTAS_H
#define IENUMERADORDEPORTAS_H

#include "PortaSerialEncontrada.h"

#include <QList>

// Lista as portas seriais da máquina; os testes apresentam as suas.
class IEnumeradorDePortas
{
public:
    virtual ~IEnumeradorDePortas() = default;
    virtual QList<PortaSerialEncontrada> portas() const = 0;
};

#endif
