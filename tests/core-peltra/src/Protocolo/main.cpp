/*
 * Builds the test environment, then runs the CRC and message test objects through executaTestes;
 * its result becomes the exit code.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteCrc16Ccitt.h"
#include "TesteMessage.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteCrc16Ccitt crc;
    TesteMessage message;
    return executaTestes(argc, argv, {&crc, &message});
}
