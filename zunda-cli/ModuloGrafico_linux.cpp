#include "ModuloGrafico.h"

#include <QFileInfo>

// Chamado antes de existir a aplicação: o caminho do executável vem do próprio sistema.
QString ModuloGrafico::diretorioDoPrograma()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}
