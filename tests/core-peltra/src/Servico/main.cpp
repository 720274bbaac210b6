/*
 * Builds the Qt application and the test environment, then runs the service tests through
 * executaTestes.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteServico.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteServico servico;
    return executaTestes(argc, argv, {&servico});
}
