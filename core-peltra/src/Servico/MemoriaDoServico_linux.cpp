#include "MemoriaDoServico.h"

#include <malloc.h>

namespace {

// Acima disto cada bloco é um mapeamento próprio, desfeito no free(). Fixar o limite desliga o
// ajuste automático da glibc, que depois do primeiro bloco grande liberado passaria a servir os
// seguintes do heap, que não encolhe.
constexpr int menorBlocoMapeado = 1024 * 1024;

} // namespace

void devolveBlocosGrandesAoSistema()
{
    mallopt(M_MMAP_THRESHOLD, menorBlocoMapeado);
}
