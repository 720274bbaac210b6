#include "LinhaDeAndamento.h"

#include <windows.h>

// A linha se apaga com a sequência de terminal "\033[K": o console só a entende com o
// processamento de terminal virtual (Windows 10 em diante). Num console sem ele, como num
// arquivo ou num pipe, a linha não aparece.
bool LinhaDeAndamento::saidaDeErroEhTerminal()
{
    const HANDLE saida = GetStdHandle(STD_ERROR_HANDLE);
    DWORD modo = 0;
    return GetConsoleMode(saida, &modo) != 0
           && ((modo & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0
               || SetConsoleMode(saida, modo | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
}
