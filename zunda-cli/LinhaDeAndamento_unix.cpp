/*
 * True only when stderr is a terminal, as isatty reports it.
 */
#include "LinhaDeAndamento.h"

#include <unistd.h>

bool LinhaDeAndamento::saidaDeErroEhTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}
