#ifndef CONVENCAODECHAMADA_H
#define CONVENCAODECHAMADA_H

// As exportações do driver do equipamento usam stdcall no Windows; nas outras plataformas, a convenção C.
#if defined(_WIN32)
#define SAT_CHAMADA __stdcall
#else
#define SAT_CHAMADA
#endif

#endif
