#include "ContextoSefaz.h"

ContextoSefaz &ContextoSefaz::instancia()
{
    // Sem destruição no fim do processo: a thread dos controladores pode ainda estar usando o driver.
    static ContextoSefaz *unico = new ContextoSefaz;
    return *unico;
}
