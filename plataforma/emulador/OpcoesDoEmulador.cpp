/*
 * Parses the emulator's command line. One set of options defined at file scope is registered by
 * defineOpcoes both for parsing in interpreta and for the help text in ajuda, so the two always
 * agree. interpreta rejects parse errors, positional arguments and valued options given empty.
 * Only after all checks pass does it fill the struct's fields.
 */
#include "OpcoesDoEmulador.h"

#include <QCommandLineParser>

namespace {

// --mfe is a plain flag. The options below carry a value named by their third argument.
const QCommandLineOption opcaoMfe(QStringLiteral("mfe"), QStringLiteral("comporta-se como um MF-e (padrão: SAT)"));
const QCommandLineOption opcaoEstado(QStringLiteral("state"),
                                     QStringLiteral("arquivo onde o equipamento guarda seu estado (padrão: só na memória)"),
                                     QStringLiteral("FILE"));
const QCommandLineOption opcaoLink(QStringLiteral("link"), QStringLiteral("cria PATH como link simbólico para a porta"),
                                   QStringLiteral("PATH"));
const QCommandLineOption opcaoSerial(QStringLiteral("serial-port"),
                                     QStringLiteral("usa este dispositivo serial em vez de abrir um pseudo-terminal"),
                                     QStringLiteral("PATH"));
const QCommandLineOption opcaoConfiguracao(
    QStringLiteral("config"),
    QStringLiteral("arquivo INI das configurações (padrão: $XDG_CONFIG_HOME/KOVEX/emulador-sat.conf)"),
    QStringLiteral("FILE"));
// -h and --help are two names for one option, so either sets mostraAjuda.
const QCommandLineOption opcaoAjuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("mostra esta ajuda"));

void defineOpcoes(QCommandLineParser *leitor)
{
    leitor->setApplicationDescription(
        QStringLiteral("Emulador do equipamento fiscal numa porta serial. Mostra o caminho da porta na primeira\n"
                       "linha da saída e atende até receber SIGTERM ou SIGINT."));
    leitor->addOptions({opcaoMfe, opcaoEstado, opcaoLink, opcaoSerial, opcaoConfiguracao, opcaoAjuda});
}

} // namespace

bool OpcoesDoEmulador::interpreta(const QStringList &argumentos, QString *erro)
{
    QCommandLineParser leitor;
    defineOpcoes(&leitor);
    // parse, unlike process, returns the error as text instead of ending the program. It treats
    // the first entry of argumentos as the program name.
    if (!leitor.parse(argumentos)) {
        *erro = leitor.errorText();
        return false;
    }
    if (!leitor.positionalArguments().isEmpty()) {
        *erro = QStringLiteral("argumento inesperado: %1").arg(leitor.positionalArguments().first());
        return false;
    }
    // The parser accepts an empty value such as "--link=". This loop turns that into an error with
    // the option's first name, e.g. "a opção --link precisa de um valor".
    for (const QCommandLineOption &opcao : {opcaoEstado, opcaoLink, opcaoSerial, opcaoConfiguracao}) {
        if (leitor.isSet(opcao) && leitor.value(opcao).isEmpty()) {
            *erro = QStringLiteral("a opção --%1 precisa de um valor").arg(opcao.names().first());
            return false;
        }
    }
    // Fields are assigned only after every check passes, so a failed call leaves the struct
    // unchanged.
    mfe = leitor.isSet(opcaoMfe);
    arquivoDeEstado = leitor.value(opcaoEstado);
    link = leitor.value(opcaoLink);
    portaSerial = leitor.value(opcaoSerial);
    configuracao = leitor.value(opcaoConfiguracao);
    mostraAjuda = leitor.isSet(opcaoAjuda);
    return true;
}

QString OpcoesDoEmulador::ajuda()
{
    // A fresh parser built by the same defineOpcoes gives the help text without needing a prior
    // interpreta call.
    QCommandLineParser leitor;
    defineOpcoes(&leitor);
    return leitor.helpText();
}
