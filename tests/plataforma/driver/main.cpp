/*
 * Runs the driver platform tests: it builds the Qt core application and an AmbienteDeTeste, then
 * hands the argument, library and inter-process lock test objects to executaTestes.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteArgumentosDaChamada.h"
#include "TesteBibliotecaDoDriver.h"
#include "TesteTravaEntreProcessos.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteArgumentosDaChamada argumentos;
    TesteBibliotecaDoDriver biblioteca;
    TesteTravaEntreProcessos trava;
    return executaTestes(argc, argv, {&argumentos, &biblioteca, &trava});
}
