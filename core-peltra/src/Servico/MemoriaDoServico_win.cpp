#include "MemoriaDoServico.h"

// O heap do Windows já devolve ao sistema os blocos grandes liberados.
void devolveBlocosGrandesAoSistema()
{
}
