/*
 * Loads Qt's own Brazilian Portuguese translation from the Qt translations directory and installs
 * it in the application. When loading fails, it logs the directory and returns null.
 */
#include "TraducaoDoQt.h"

#include "Loga.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator *TraducaoDoQt::instala(QCoreApplication *aplicacao)
{
    const QString diretorio = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    auto *traducao = new QTranslator(aplicacao);
    // "qt_pt_BR" reúne as traduções dos módulos (qtbase_pt_BR e as demais) do mesmo diretório.
    if (!traducao->load(QStringLiteral("qt_pt_BR"), diretorio)) {
        loga(3, QStringLiteral("TraducaoDoQt"),
             QStringLiteral("Traduções do Qt para português não encontradas em %1; os diálogos do Qt ficam em inglês")
                 .arg(diretorio));
        // A translator that failed to load is deleted at once instead of being kept as a child of
        // the application.
        delete traducao;
        return nullptr;
    }
    QCoreApplication::installTranslator(traducao);
    return traducao;
}
