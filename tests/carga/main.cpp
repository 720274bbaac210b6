#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteClientesDaPonte.h"
#include "TesteFalhasDaPonte.h"
#include "TesteRecuperacaoDaPonte.h"
#include "TesteRelatoriosSemLeitura.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    LogDeTeste log;
    TesteFalhasDaPonte ponte;
    TesteClientesDaPonte clientes;
    TesteRecuperacaoDaPonte recuperacao;
    TesteRelatoriosSemLeitura relatorios(log);
    return executaTestes(argc, argv, {&ponte, &clientes, &recuperacao, &relatorios});
}
