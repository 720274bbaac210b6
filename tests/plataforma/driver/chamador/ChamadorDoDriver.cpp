// Um processo que carrega a biblioteca do driver, faz uma consulta e escreve a resposta na saída.
// Uso: chamador-do-driver <caminho da biblioteca> <sessão>
#include "ExportacoesDoDriver.h"

#include <QLibrary>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("uso: chamador-do-driver <biblioteca> <sessão>\n", stderr);
        return 2;
    }
    QLibrary biblioteca(QString::fromLocal8Bit(argv[1]));
    const auto consulta = reinterpret_cast<decltype(&ConsultarSAT)>(biblioteca.resolve("ConsultarSAT"));
    if (!consulta) {
        std::fprintf(stderr, "%s\n", qPrintable(biblioteca.errorString()));
        return 1;
    }
    const char *resposta = consulta(std::atoi(argv[2]));
    if (!resposta)
        return 1;
    std::fputs(resposta, stdout);
    return 0;
}
