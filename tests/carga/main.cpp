/*
 * Runs the bridge load suites in one process. It builds the Qt core application, the test
 * environment and a shared log, then one object per suite, and passes them all to executaTestes
 * with the command-line arguments.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteConexoesDaPonte.h"
#include "TesteClientesDaPonte.h"
#include "TesteFalhasDaPonte.h"
#include "TesteRecuperacaoDaPonte.h"
#include "TesteRelatoriosSemLeitura.h"
#include "TesteRespostasDaPonte.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // Created before any suite object, so their QObjects, sockets and timers exist under a running
    // application for the whole run.
    QCoreApplication app(argc, argv);
    // Never used again by name; it lives as a local of main, so it stays alive until every suite
    // has run.
    AmbienteDeTeste ambiente;
    LogDeTeste log;
    TesteConexoesDaPonte conexoes;
    TesteFalhasDaPonte ponte;
    TesteClientesDaPonte clientes;
    TesteRecuperacaoDaPonte recuperacao;
    // This suite holds the log declared above; locals are destroyed in reverse order, so the log
    // outlives it.
    TesteRelatoriosSemLeitura relatorios(log);
    TesteRespostasDaPonte respostas;
    return executaTestes(argc, argv, {&conexoes, &ponte, &clientes, &recuperacao, &relatorios, &respostas});
}
