/*
 * Starts the program: sets the application identity, gives the initializer a profile rooted at a
 * working directory that is created first, installs translation and the widget screen, then shows
 * the main window and runs the event loop.
 */
#include "ContextoSefaz.h"
#include "DiretorioDeTrabalho.h"
#include "Inicializador.h"
#include "ListaInWindow.h"
#include "MedidaDePartida.h"
#include "TelaDeWidgets.h"
#include "TraducaoDoQt.h"
#include "mainWindow2.h"

#include <QApplication>
#include <QDir>

namespace {

QString diretorioDeTrabalho()
{
    const QString diretorio = DiretorioDeTrabalho::doPrograma();
    QDir().mkpath(diretorio);
    return diretorio;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KOVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUNDA"));

    Inicializador::definePerfil(PerfilDeExecucao::zunda(diretorioDeTrabalho()));
    Inicializador::instancia();
    ContextoSefaz::instancia().usaSorteioDoUsuario();
    TraducaoDoQt::instala(&app);

    // Static storage keeps the installed screen alive until the process exits.
    static TelaDeWidgets tela;
    ITelaDaInterface::instala(&tela);

    const QString titulo = QStringLiteral("SW Ativação Orvalo %1").arg(mainWindow2::versao);
    janelaPrincipal = new mainWindow2;
    janelaPrincipal->setWindowTitle(titulo);
    // Startup measurement is attached to the window only when it was asked for.
    if (MedidaDePartida::pedida())
        new MedidaDePartida(janelaPrincipal);
    janelaPrincipal->show();

    // The result list is created after the main window is already showing.
    listaDeResultados = new ListaInWindow;
    return app.exec();
}
