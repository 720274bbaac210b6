#include "ComandoExtrato.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Programa sem janelas: as fontes do PDF vêm do plugin sem tela, com ou sem display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacao(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    return ComandoExtrato::executa(aplicacao.arguments().mid(1), saida, erros);
}
