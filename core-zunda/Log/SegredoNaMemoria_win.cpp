#include "SegredoNaMemoria.h"

#include <windows.h>

void SegredoNaMemoria::protege()
{
    // Sem a caixa de erro do sistema e sem o relatório que copiaria a memória do processo.
    ::SetErrorMode(::GetErrorMode() | SEM_NOGPFAULTERRORBOX);
}
