/*
 * A separate test executable that runs only the write-to-destination suite inside the shared test
 * environment.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteGravacaoNoDestino.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteGravacaoNoDestino gravacao;
    return executaTestes(argc, argv, {&gravacao});
}
