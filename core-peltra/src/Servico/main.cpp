#include "Inicializador.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString diretorio = QCoreApplication::applicationDirPath();
    Inicializador::definePerfil(PerfilDeExecucao::zuraduvuduz([diretorio] { return diretorio; }));
    Inicializador::instancia();
    return app.exec();
}
