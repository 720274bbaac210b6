/*
 * Entry point of the service: it reads the options, picks a writable working directory and records
 * it for the rest of the program, builds the service, registers with the service manager and waits
 * for it to start, then runs the Qt event loop. The exit code is 2 for a bad option, 0 after
 * printing help, 1 for an unwritable directory or a start that never came, and otherwise the event
 * loop's result.
 */
#include "ControlaServico.h"
#include "DadosDoSistema.h"
#include "Inicializador.h"
#include "InicializadorServico.h"
#include "Loga.h"
#include "MemoriaDoServico.h"
#include "OpcoesDoServico.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

// --dir, senão o diretório de logs que o systemd dá, senão o do executável.
QString diretorioDeTrabalho(const OpcoesDoServico &opcoes)
{
    // A relative --dir is resolved against the current directory.
    if (!opcoes.diretorio.isEmpty())
        return QDir(opcoes.diretorio).absolutePath();
    // LOGS_DIRECTORY may hold several paths separated by ':', and only the first is used;
    // "/var/log/a:/var/log/b" gives "/var/log/a".
    const QString doSystemd = qEnvironmentVariable("LOGS_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!doSystemd.isEmpty())
        return doSystemd;
    return QCoreApplication::applicationDirPath();
}

int rodaAplicacao(int argc, char *argv[])
{
    // Runs before QCoreApplication exists and before any thread starts, as the header requires.
    devolveBlocosGrandesAoSistema();
    QCoreApplication app(argc, argv);
    QThread::currentThread()->setPriority(QThread::TimeCriticalPriority);

    OpcoesDoServico opcoes;
    QString erro;
    if (!opcoes.interpreta(app.arguments(), &erro)) {
        std::fprintf(stderr, "zuraduvuduz: %s\nUse --help para ver as opções.\n", qPrintable(erro));
        return 2;
    }
    if (opcoes.mostraAjuda) {
        std::fputs(qPrintable(OpcoesDoServico::ajuda()), stdout);
        return 0;
    }
    const QString diretorio = diretorioDeTrabalho(opcoes);
    // mkpath creates any missing parents; the writable check catches a directory that exists but
    // that this process cannot write to.
    if (!QDir().mkpath(diretorio) || !QFileInfo(diretorio).isWritable()) {
        std::fprintf(stderr, "zuraduvuduz: sem permissão de escrita em %s\n", qPrintable(diretorio));
        return 1;
    }

    // Stored before the profile is set; the lambda reads it back on every call instead of
    // capturing diretorio.
    DadosDoSistema::instancia().atualizaDado(DadosDoSistema::DiretorioDaAplicacao, diretorio);
    Inicializador::definePerfil(PerfilDeExecucao::zuraduvuduz(
        [] { return DadosDoSistema::instancia().obtemDado(DadosDoSistema::DiretorioDaAplicacao).toString(); }));
    Inicializador::instancia();

    qWarning("[main] rodaAplicacao() iniciando em %s, %s", qUtf8Printable(diretorio), qUtf8Printable(QDir::currentPath()));
    qWarning("[main] TIPO_SERVICO = %d", 1);
    qWarning("[main] Rodando em %s", ControlaServico::nomeDaPlataforma());
    qWarning("[main] iniciando");
    InicializadorServico &servico = InicializadorServico::instancia();
    servico.defineOpcoes(opcoes);
    // This first call builds the components before the service manager registration. The call
    // after the start relies on the guard described in the header.
    servico.inicializa();

    ControlaServico &controle = ControlaServico::instancia();
    qWarning("[main] criando servico");
    controle.registraServico(argc, argv);
    qWarning("[main] aguardando start");
    if (!controle.aguardaInicio()) {
        loga(3, QStringLiteral("main"), QStringLiteral("O gerenciador de serviços não iniciou o serviço"));
        // Even when the start never comes, the control side is allowed to finish before returning
        // 1.
        controle.aguardaFim();
        return 1;
    }
    qWarning("[main] iniciando");
    servico.inicializa();

    const int resultado = app.exec();
    qWarning("[main] Encerrando aplicação");
    controle.aguardaFim();
    return resultado;
}

} // namespace

int main(int argc, char *argv[])
{
    return rodaAplicacao(argc, argv);
}
