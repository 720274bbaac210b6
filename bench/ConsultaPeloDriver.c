/* A consulta mais curta ao equipamento: carrega a biblioteca do driver, chama ConsultarSAT com uma
   sessão sorteada e imprime a resposta. É a base do benchmark do zunda-cli. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef const char *(*ConsultarSAT_t)(int);

int main(int argc, char **argv)
{
    void *biblioteca = argc > 1 ? dlopen(argv[1], RTLD_NOW) : NULL;
    ConsultarSAT_t consultar = biblioteca ? (ConsultarSAT_t)dlsym(biblioteca, "ConsultarSAT") : NULL;
    if (!consultar)
        return 3;
    srand((unsigned)time(NULL) ^ (unsigned)getpid());
    const char *resposta = consultar(100000 + rand() % 900000);
    puts(resposta);
    return resposta[0] ? 0 : 3;
}
