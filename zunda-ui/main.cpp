#include "Inicializador.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QStandardPaths>
#include <QDir>

namespace {

// Log e ini ficam junto do executável; instalado em diretório sem escrita, vão para os dados do usuário.
QString diretorioDeTrabalho()
{
    const QString doExecutavel = QCoreApplication::applicationDirPath();
    if (QFileInfo(doExecutavel).isWritable())
        return doExecutavel;
    const QString doUsuario = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(doUsuario);
    return doUsuario;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KOVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUNDA"));

    Inicializador::definePerfil(PerfilDeExecucao::zunda(diretorioDeTrabalho()));
    Inicializador::instancia();

    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Zunda"));
    janela.resize(800, 600);
    janela.show();
    return app.exec();
}
