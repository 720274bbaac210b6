#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteDadosDoSistema.h"
#include "TesteIdentificadorDoPc.h"
#include "TesteRoteadorDeMensagens.h"
#include "TesteStatus.h"
#include "TesteTradutorCSE.h"
#include "TesteTradutorDRS.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    // Um só logger para o processo: as threads dos roteadores e do status vivem até o fim e logam nele.
    static LogDeTeste log;
    TesteDadosDoSistema dados(log);
    TesteIdentificadorDoPc identificador;
    TesteRoteadorDeMensagens roteador(log);
    TesteTradutorDRS tradutorDrs(log);
    TesteTradutorCSE tradutorCse(log);
    TesteStatus status(log);
    return executaTestes(argc, argv, {&dados, &identificador, &roteador, &tradutorDrs, &tradutorCse, &status});
}
