/*
 * Runs TesteProcessos in its own binary, with AmbienteDeTeste alive throughout.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteProcessos.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteProcessos processos;
    return executaTestes(argc, argv, {&processos});
}
