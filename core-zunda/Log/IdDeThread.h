#ifndef IDDETHREAD_H
#define IDDETHREAD_H

#include <cstdint>

// Identificador da thread atual dado pelo sistema operacional (o que ferramentas como top mostram).
std::int64_t idDaThreadAtual();

#endif
