#include "IControl.h"
#include "LinhaDeComando.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> app = LinhaDeComando::criaAplicacao(argc, argv);
    // Os mesmos nomes do Zunda: o diretório de dados do usuário é o dele.
    QCoreApplication::setOrganizationName(QStringLiteral("KOVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUNDA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERSAO_DO_ZUNDA));
    const int saida = LinhaDeComando::executa(app->arguments().mid(1));
    IControl::paraThreadDosControladores();
    return saida;
}
