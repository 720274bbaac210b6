#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteDriverSefaz.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteDriverSefaz driver;
    return executaTestes(argc, argv, {&driver});
}
