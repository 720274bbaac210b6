#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteConexoesDaPonte.h"
#include "TesteFalhasDaPonte.h"
#include "TesteRelatoriosSemLeitura.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    LogDeTeste log;
    TesteConexoesDaPonte conexoes;
    TesteFalhasDaPonte ponte;
    TesteRelatoriosSemLeitura relatorios(log);
    return executaTestes(argc, argv, {&conexoes, &ponte, &relatorios});
}
