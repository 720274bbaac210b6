/*
 * On Windows the description must match the name exactly.
 */
#include "PortaSerialEncontrada.h"

PortaSerialEncontrada::RegraDaDescricao PortaSerialEncontrada::regraDoSistema()
{
    return RegraDaDescricao::Exata;
}
