#include "AmbienteDeTeste.h"

#include <QDir>
#include <QFile>

AmbienteDeTeste::AmbienteDeTeste()
{
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(m_dir.path()).filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(m_dir.path()).filePath(QStringLiteral(".local/share")).toUtf8());
    // Fechado aos outros usuários, como o de uma sessão de verdade: os arquivos de trava da
    // biblioteca do driver ficam nele e somem com ele.
    const QString execucao = subdiretorio(QStringLiteral("run"));
    QFile::setPermissions(execucao, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", execucao.toUtf8());
}

QString AmbienteDeTeste::subdiretorio(const QString &nome) const
{
    const QString caminhoCompleto = QDir(m_dir.path()).filePath(nome);
    QDir().mkpath(caminhoCompleto);
    return caminhoCompleto;
}
