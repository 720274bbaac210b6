/*
 * Starts the SAT emulator process. It installs the signal-based shutdown, reads the command line
 * and the configuration file, starts the device and opens its serial port. It then connects the
 * serial service to both and runs the Qt event loop. Setup failures exit with code 1 and option
 * errors with code 2.
 */
#include "AtendimentoSerial.h"
#include "ConfiguracaoDoEmulador.h"
#include "EncerramentoPorSinal.h"
#include "Equipamento.h"
#include "LinkDaPorta.h"
#include "OpcoesDoEmulador.h"
#include "PortaDoEquipamento.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Prints the message with the program prefix on stderr and returns the exit code to use.
int falha(const QString &mensagem, int codigo = 1)
{
    std::fprintf(stderr, "emulador-sat: %s\n", qPrintable(mensagem));
    return codigo;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication aplicacao(argc, argv);
    EncerramentoPorSinal encerramento;
    OpcoesDoEmulador opcoes;
    QString erro;
    if (!encerramento.instala(&erro))
        return falha(erro);
    if (!opcoes.interpreta(aplicacao.arguments(), &erro))
        return falha(erro + QStringLiteral("\nUse --help para ver as opções."), 2);
    // Help is shown before any configuration is read or any port is opened.
    if (opcoes.mostraAjuda) {
        std::printf("%s", qPrintable(OpcoesDoEmulador::ajuda()));
        return 0;
    }

    ParametrosDoEquipamento parametros;
    parametros.mfe = opcoes.mfe;
    parametros.arquivoDeEstado = opcoes.arquivoDeEstado;
    // Command-line choices go into parametros first, and the configuration file then fills in the
    // rest.
    if (!ConfiguracaoDoEmulador::le(opcoes.configuracao, &parametros, &erro))
        return falha(erro);
    Equipamento equipamento(parametros);
    if (!equipamento.inicia(&erro))
        return falha(erro);

    PortaDoEquipamento porta;
    LinkDaPorta link;
    // The link is created only when requested, and only after the port exists, since it points to
    // porta.caminho().
    if (!porta.abre(opcoes.portaSerial, &erro) || (!opcoes.link.isEmpty() && !link.cria(opcoes.link, porta.caminho(), &erro)))
        return falha(erro);
    // A port failure after startup ends the event loop with code 1.
    QObject::connect(&porta, &PortaDoEquipamento::falhou, &aplicacao, [](const QString &motivo) {
        falha(motivo);
        QCoreApplication::exit(1);
    });
    AtendimentoSerial atendimento(&porta, &equipamento, parametros.pausaMaximaNaMensagemMs,
                                  parametros.retencaoDaRespostaDeVendaMs);

    // The port path is the only line on stdout, and flushing writes it before exec() blocks.
    std::printf("%s\n", qPrintable(porta.caminho()));
    std::fflush(stdout);
    return aplicacao.exec();
}
