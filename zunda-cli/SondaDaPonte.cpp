/*
 * Turns a connection probe to the service address, read from the environment, into messages for
 * the user. motivoDoSilencio explains an empty driver reply after the fact, and servicoFora
 * decides before sending whether anything can go out. Both rebuild the configuration and run a
 * fresh probe on each call.
 */
#include "SondaDaPonte.h"

#include "ConfiguracaoDaPonte.h"

namespace {

// Só o endereço interessa aqui; o tempo limite é o das chamadas.
ConfiguracaoDaPonte ponteDoAmbiente()
{
    return ConfiguracaoDaPonte::doAmbiente(QByteArray());
}

QString enderecoDe(const ConfiguracaoDaPonte &ponte)
{
    // The host bytes are read as Latin-1, followed by a colon and then the port in decimal.
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(ponte.host())).arg(ponte.porta());
}

} // namespace

QString SondaDaPonte::motivoDoSilencio()
{
    const ConfiguracaoDaPonte ponte = ponteDoAmbiente();
    // Only a refused connection earns the specific message; an invalid address, an accepted
    // connection or silence all fall to the timeout text.
    if (ponte.valida() && tenta(ponte.host(), ponte.porta()) == Conexao::Recusada)
        return QStringLiteral("sem resposta do equipamento: conexão recusada em %1 (o serviço zuraduvuduz "
                              "está parado?)")
            .arg(enderecoDe(ponte));
    return QStringLiteral("sem resposta do equipamento (tempo esgotado)");
}

QString SondaDaPonte::servicoFora()
{
    // Um endereço inválido fica para a biblioteca, que o recusa sem enviar nada.
    const ConfiguracaoDaPonte ponte = ponteDoAmbiente();
    if (!ponte.valida())
        return QString();
    switch (tenta(ponte.host(), ponte.porta())) {
    case Conexao::Aceita:
        return QString();
    case Conexao::Recusada:
        return QStringLiteral("conexão recusada em %1 (o serviço zuraduvuduz está parado?): nada foi enviado; "
                              "pode enviar de novo quando o serviço voltar")
            .arg(enderecoDe(ponte));
    case Conexao::SemResposta:
        break;
    }
    return QStringLiteral("o serviço em %1 não aceitou a conexão: nada foi enviado; pode enviar de novo quando o "
                          "serviço responder")
        .arg(enderecoDe(ponte));
}
