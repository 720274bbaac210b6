#include "TabelaNoTerminal.h"

#include <windows.h>

// Um terminal é o console: redirecionada para um arquivo ou um pipe, a saída não tem modo de console.
bool TabelaNoTerminal::saidaEhTerminal()
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &modo) != 0;
}
