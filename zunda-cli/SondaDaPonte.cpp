#include "SondaDaPonte.h"

#include "ConfiguracaoDaPonte.h"

QString SondaDaPonte::motivoDoSilencio()
{
    // Só o endereço interessa aqui; o tempo limite é o das chamadas.
    const ConfiguracaoDaPonte ponte = ConfiguracaoDaPonte::doAmbiente(QByteArray());
    if (ponte.valida() && recusa(ponte.host(), ponte.porta()))
        return QStringLiteral("sem resposta do equipamento: conexão recusada em %1:%2 (o serviço zuraduvuduz "
                              "está parado?)")
            .arg(QString::fromLatin1(ponte.host()))
            .arg(ponte.porta());
    return QStringLiteral("sem resposta do equipamento (tempo esgotado)");
}
