#include "DispositivosDoSistema.h"

// No Windows o dispositivo e a porta são do gerenciador de dispositivos, fora do alcance daqui.
bool DispositivosDoSistema::aplicavel()
{
    return false;
}

QList<DispositivosDoSistema::DispositivoUsb> DispositivosDoSistema::usb(quint16, quint16) const
{
    return {};
}

DispositivosDoSistema::No DispositivosDoSistema::no(const QString &caminho) const
{
    No no;
    no.caminho = caminho;
    return no;
}

QMap<QString, QString> DispositivosDoSistema::propriedadesDoUdev(const QString &) const
{
    return {};
}

QList<DispositivosDoSistema::Processo> DispositivosDoSistema::processosComAberto(const QString &) const
{
    return {};
}

bool DispositivosDoSistema::processoRodando(const QString &) const
{
    return false;
}
