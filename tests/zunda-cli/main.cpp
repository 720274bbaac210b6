#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteTabelaNoTerminal.h"
#include "TesteVerificacaoDeSaude.h"
#include "TesteZundaCli.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    AmbienteDeTeste ambiente;
    QCoreApplication app(argc, argv);
    LogDeTeste log;
    // Um pedido que a cadeia perde termina logo; o zunda-cli herda o mesmo tempo limite.
    qputenv("SAT_TIMEOUT_MS", "10000");
    TesteTabelaNoTerminal tabela;
    TesteVerificacaoDeSaude saude;
    TesteZundaCli cli;
    return executaTestes(argc, argv, {&tabela, &saude, &cli});
}
