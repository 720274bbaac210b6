/*
 * Builds the GUI application and test environment, then runs the extrato test object through
 * `executaTestes`.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteExtrato.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteExtrato extrato;
    return executaTestes(argc, argv, {&extrato});
}
