#ifndef AMBIENTEDETESTE_H
#define AMBIENTEDETESTE_H

#include <QTemporaryDir>

// Um HOME, um XDG_CONFIG_HOME e um XDG_RUNTIME_DIR só do processo de teste, apagados no fim.
class AmbienteDeTeste
{
public:
    AmbienteDeTeste();

    QString caminho() const { return m_dir.path(); }
    QString subdiretorio(const QString &nome) const;

private:
    QTemporaryDir m_dir;
};

#endif
