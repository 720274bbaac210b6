#include "SegredoNaMemoria.h"

#include <sys/prctl.h>
#include <sys/resource.h>

void SegredoNaMemoria::protege()
{
    // Sem despejo também quando o sistema os manda para um programa (core_pattern com "|").
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit nenhum{0, 0};
    ::setrlimit(RLIMIT_CORE, &nenhum);
}
