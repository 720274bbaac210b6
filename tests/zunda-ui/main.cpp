/*
 * Runs the UI test classes in one process. It sets up the test environment, points the NTP and
 * SEFAZ probes at free localhost ports, builds the QApplication, and hands the test objects to
 * executaTestes in the order listed there.
 */
#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "PortaLivre.h"
#include "TesteAparencia.h"
#include "TesteDialogoFuncao.h"
#include "TesteEstadoDaTela.h"
#include "TesteExtratoNaTela.h"
#include "TesteFuncoes.h"
#include "TesteJanelaPrincipal.h"
#include "TesteRede.h"
#include "TesteSondas.h"
#include "TesteTabelaDaLista.h"
#include "TesteTelas.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    AmbienteDeTeste ambiente;
    // Nenhuma sonda sai de 127.0.0.1: por padrão, portas fechadas; cada teste de sonda põe as suas.
    qputenv("ZUNDA_NTP", QByteArray("127.0.0.1:") + QByteArray::number(portaLivre()));
    // Both variables are set before QApplication and any test object is created.
    qputenv("ZUNDA_SEFAZ_URL", QByteArray("https://127.0.0.1:") + QByteArray::number(portaLivre()) + "/");
    QApplication app(argc, argv);
    // Static, so it is destroyed only after main returns and outlives the TesteSondas that
    // receives it.
    static LogDeTeste log;
    TesteSondas sondas(log);
    TesteJanelaPrincipal janelaPrincipal;
    TesteEstadoDaTela estadoDaTela;
    TesteDialogoFuncao dialogoFuncao;
    TesteTelas telas;
    TesteFuncoes funcoes;
    TesteRede rede;
    TesteAparencia aparencia;
    TesteTabelaDaLista tabelaDaLista;
    TesteExtratoNaTela extrato;
    return executaTestes(argc, argv, {&sondas, &estadoDaTela, &dialogoFuncao, &janelaPrincipal, &telas, &funcoes, &rede, &aparencia, &tabelaDaLista, &extrato});
}
