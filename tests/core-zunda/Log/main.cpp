/*
 * Entry point of the core test executable. A child run goes straight to the child routine of the
 * log or configuration test before any suite is built. Otherwise every suite is constructed and
 * passed, in a fixed order, to executaTestes.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "TesteCifraDeValores.h"
#include "TesteCodificacao.h"
#include "TesteConferenciaDoCFe.h"
#include "TesteConfiguracao.h"
#include "TesteDigitoVerificador.h"
#include "TesteDiretorioDeTrabalho.h"
#include "TesteInicializador.h"
#include "TesteLogDebug.h"
#include "TesteRejeicoesDoEquipamento.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // This check comes first so that a child process does only its child work and never runs the
    // suites itself.
    if (TesteLogDebug::ehProcessoFilho())
        return TesteLogDebug::executaProcessoFilho();
    if (TesteConfiguracao::ehProcessoFilho())
        return TesteConfiguracao::executaProcessoFilho();

    AmbienteDeTeste ambiente;
    TesteCifraDeValores cifra;
    TesteCodificacao codificacao;
    TesteLogDebug log;
    TesteConfiguracao configuracao;
    TesteDiretorioDeTrabalho diretorio;
    TesteConferenciaDoCFe conferencia;
    TesteDigitoVerificador digitos;
    TesteRejeicoesDoEquipamento rejeicoes;
    TesteInicializador inicializador; // por último: cria o singleton do processo
    return executaTestes(argc, argv, {&cifra, &codificacao, &log, &configuracao, &diretorio, &conferencia, &digitos, &rejeicoes,
                                      &inicializador});
}
