#ifndef EXPORTACOESDODRIVER_H
#define EXPORTACOESDODRIVER_H

// As funções da biblioteca do driver: o primeiro argumento é sempre o número da sessão, os
// textos vão e voltam em UTF-8 terminados em NUL. A resposta são campos separados por "|";
// texto vazio (nunca nulo) quando a ponte não responde no tempo limite. O texto devolvido
// vale até a próxima chamada da mesma thread.

#include "ChamadasDoDriver.h"

#include <QtGlobal>

#if defined(DLLSAT_CONSTRUCAO)
#define DLLSAT_API Q_DECL_EXPORT
#else
#define DLLSAT_API Q_DECL_IMPORT
#endif

extern "C" {

#define DLLSAT_DECLARA(nome, parametros, argumentos) DLLSAT_API const char *SAT_CHAMADA nome parametros;
ZUNDA_CHAMADAS_DO_DRIVER(DLLSAT_DECLARA)
#undef DLLSAT_DECLARA

} // extern "C"

#endif
