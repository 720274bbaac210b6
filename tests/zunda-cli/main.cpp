#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteDiagnostico.h"
#include "TesteTabelaNoTerminal.h"
#include "TesteVerificacaoDeSaude.h"
#include "TesteZundaCli.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    AmbienteDeTeste ambiente;
    QCoreApplication app(argc, argv);
    LogDeTeste log;
    // Folgado para sanitizers numa máquina ocupada; o zunda-cli herda o mesmo tempo limite.
    qputenv("SAT_TIMEOUT_MS", "30000");
    TesteTabelaNoTerminal tabela;
    TesteVerificacaoDeSaude saude;
    TesteZundaCli cli;
    TesteDiagnostico diagnostico;
    return executaTestes(argc, argv, {&tabela, &saude, &cli, &diagnostico});
}
