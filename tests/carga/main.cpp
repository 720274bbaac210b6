#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteFalhasDaPonte.h"
#include "TesteRelatoriosSemLeitura.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    LogDeTeste log;
    TesteFalhasDaPonte ponte;
    TesteRelatoriosSemLeitura relatorios(log);
    return executaTestes(argc, argv, {&ponte, &relatorios});
}
