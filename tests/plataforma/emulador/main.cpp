/*
 * Runs the equipment and state-file test objects in one binary, with AmbienteDeTeste alive for the
 * whole run.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteArquivoDeEstado.h"
#include "TesteEquipamento.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    TesteEquipamento equipamento;
    TesteArquivoDeEstado arquivo;
    return executaTestes(argc, argv, {&equipamento, &arquivo});
}
