#include "AmbienteDeTeste.h"

#include <QDir>

AmbienteDeTeste::AmbienteDeTeste()
{
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(m_dir.path()).filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(m_dir.path()).filePath(QStringLiteral(".local/share")).toUtf8());
}

QString AmbienteDeTeste::subdiretorio(const QString &nome) const
{
    const QString caminhoCompleto = QDir(m_dir.path()).filePath(nome);
    QDir().mkpath(caminhoCompleto);
    return caminhoCompleto;
}
