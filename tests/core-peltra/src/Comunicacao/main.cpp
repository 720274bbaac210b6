#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteClienteTCP.h"
#include "TesteComunicacaoSerial.h"
#include "TesteServidorTCP.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    // Um só logger para o processo: as threads dos enlaces vivem até o fim e logam nele.
    static LogDeTeste log;
    TesteServidorTCP servidor(log);
    TesteClienteTCP cliente(log);
    TesteComunicacaoSerial serial(log);
    return executaTestes(argc, argv, {&servidor, &cliente, &serial});
}
