#include <QSettings>

bool guardadoEmArquivo(const QSettings &settings)
{
    return settings.format() != QSettings::NativeFormat;
}
