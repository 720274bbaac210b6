#include "ModuloGrafico.h"

#include <QDir>
#include <QLibrary>

ModuloGrafico *ModuloGrafico::carrega(QString *erro)
{
    static QString motivo;
    static ModuloGrafico *const modulo = [] () -> ModuloGrafico * {
        // Sem unload(), a biblioteca fica até o fim do processo, como a aplicação criada por ela.
        QLibrary biblioteca(QDir(diretorioDoPrograma()).filePath(QStringLiteral("zunda-cli-grafico")));
        using Entrada = ModuloGrafico *(*)();
        const auto entrada = reinterpret_cast<Entrada>(biblioteca.resolve(MODULO_GRAFICO_ENTRADA));
        if (!entrada) {
            motivo = biblioteca.errorString();
            return nullptr;
        }
        return entrada();
    }();
    if (!modulo && erro)
        *erro = motivo;
    return modulo;
}
