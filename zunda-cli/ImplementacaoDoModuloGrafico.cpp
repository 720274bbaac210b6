#include "ImplementacaoDoModuloGrafico.h"

#include <QGuiApplication>

QCoreApplication *ImplementacaoDoModuloGrafico::criaAplicacao(int &argc, char **argv)
{
    // Programa sem janelas: as fontes do PDF vêm do plugin sem tela, com ou sem display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

ComandoExtrato::Resultado ImplementacaoDoModuloGrafico::geraExtrato(const ComandoExtrato::Pedido &pedido)
{
    return ComandoExtrato::executa(pedido);
}

extern "C" Q_DECL_EXPORT ModuloGrafico *zundaModuloGrafico()
{
    static ImplementacaoDoModuloGrafico modulo;
    return &modulo;
}
