/*
 * Chooses the root once, from ZUNDA_RAIZ_DO_SISTEMA or "/", and places every lookup beneath it.
 */
#include "DispositivosDoSistema.h"

#include <QDir>

DispositivosDoSistema::DispositivosDoSistema()
    : DispositivosDoSistema(qEnvironmentVariable("ZUNDA_RAIZ_DO_SISTEMA", QStringLiteral("/")))
{
}

DispositivosDoSistema::DispositivosDoSistema(const QString &raiz)
    : m_raiz(raiz)
{
}

QString DispositivosDoSistema::naRaiz(const QString &caminho) const
{
    // Root "/" plus "/sys" gives "//sys", which cleanPath folds to "/sys".
    return QDir::cleanPath(m_raiz + QLatin1Char('/') + caminho);
}
