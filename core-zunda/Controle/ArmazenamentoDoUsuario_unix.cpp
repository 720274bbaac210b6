#include <QSettings>

bool guardadoEmArquivo(const QSettings &)
{
    return true;
}
