#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "PortaLivre.h"
#include "TesteCadeia.h"
#include "TesteControladoresNaCadeia.h"
#include "TesteExtratoNaCadeia.h"
#include "TesteJanelaNaCadeia.h"
#include "TesteRecuperacaoDaVenda.h"
#include "TesteRecusasNaCadeia.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    AmbienteDeTeste ambiente;
    // A janela roda sem tela; as sondas dela não saem de 127.0.0.1 (portas fechadas bastam).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZUNDA_NTP", QByteArray("127.0.0.1:") + QByteArray::number(portaLivre()));
    qputenv("ZUNDA_SEFAZ_URL", QByteArray("https://127.0.0.1:") + QByteArray::number(portaLivre()) + "/");
    QApplication app(argc, argv);
    LogDeTeste log;
    // Folgado para a venda de mais de 1 MiB com sanitizers numa máquina ocupada; um pedido que a
    // cadeia perde termina bem antes da espera das telas de teste (60 s).
    qputenv("SAT_TIMEOUT_MS", "30000");
    TesteCadeia cadeia;
    TesteControladoresNaCadeia controladores(log);
    TesteJanelaNaCadeia janela(log);
    TesteExtratoNaCadeia extrato;
    TesteRecuperacaoDaVenda recuperacao(log);
    TesteRecusasNaCadeia recusas;
    return executaTestes(argc, argv, {&cadeia, &controladores, &janela, &extrato, &recuperacao, &recusas});
}
