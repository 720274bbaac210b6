/*
 * Treats output as a terminal when isatty on standard output returns 1.
 */
#include "TabelaNoTerminal.h"

#include <unistd.h>

bool TabelaNoTerminal::saidaEhTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}
