#include "LinhaDeComando.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Os mesmos nomes do Zunda: o diretório de dados do usuário é o dele.
    QCoreApplication::setOrganizationName(QStringLiteral("KOVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUNDA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERSAO_DO_ZUNDA));
    return LinhaDeComando::executa(app.arguments().mid(1));
}
