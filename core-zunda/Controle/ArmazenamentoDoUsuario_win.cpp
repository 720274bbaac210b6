/*
 * On Windows only non-native formats, such as INI files, have a file to create and protect.
 */
#include "ArmazenamentoDoUsuario.h"

#include <QSettings>

bool ArmazenamentoDoUsuario::guardadoEmArquivo(const QSettings &settings)
{
    return settings.format() != QSettings::NativeFormat;
}
