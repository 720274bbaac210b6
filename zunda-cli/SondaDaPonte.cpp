#include "SondaDaPonte.h"

#include "ConfiguracaoDaPonte.h"

QString SondaDaPonte::motivoDoSilencio()
{
    const ConfiguracaoDaPonte ponte = ConfiguracaoDaPonte::doAmbiente();
    if (ponte.valida() && recusa(ponte.host(), ponte.porta()))
        return QStringLiteral("sem resposta do equipamento: conexão recusada em %1:%2 (o serviço zuraduvuduz "
                              "está parado?)")
            .arg(QString::fromLatin1(ponte.host()))
            .arg(ponte.porta());
    return QStringLiteral("sem resposta do equipamento (tempo esgotado)");
}
