#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteSondas.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    AmbienteDeTeste ambiente;
    QApplication app(argc, argv);
    static LogDeTeste log;
    TesteSondas sondas(log);
    return executaTestes(argc, argv, {&sondas});
}
