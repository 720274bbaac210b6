#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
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
    TesteRecuperacaoDaPonte recuperacao;
    TesteRelatoriosSemLeitura relatorios(log);
    return executaTestes(argc, argv, {&ponte, &recuperacao, &relatorios});
}
