#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteCadeia.h"
#include "TesteControladoresNaCadeia.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    LogDeTeste log;
    // Um pedido que a cadeia perde termina bem antes da espera das telas de teste (20 s).
    qputenv("SAT_TIMEOUT_MS", "10000");
    TesteCadeia cadeia;
    TesteControladoresNaCadeia controladores(log);
    return executaTestes(argc, argv, {&cadeia, &controladores});
}
