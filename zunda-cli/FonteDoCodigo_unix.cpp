#include "FonteDoCodigo.h"

#include <QFileInfo>

#include <unistd.h>

bool FonteDoCodigo::soDoUsuario(const QFileInfo &arquivo)
{
    const QFile::Permissions deOutros = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                        | QFile::WriteOther | QFile::ExeOther;
    return !(arquivo.permissions() & deOutros) && arquivo.ownerId() == ::getuid();
}
