/*
 * Sends the equipment's network setup. configura checks that every key in chavesExigidas is
 * present, checks or skips the activation code, and builds the configuration with DocumentoDeRede
 * before a single driver call whose reply ends the request. The state number decides between the
 * MF-e call, which gets every active interface ordered by priority, and the SAT call, which gets
 * the cable interface alone.
 */
#include "ControleRede.h"

#include "CodigoPadrao.h"
#include "ContextoSefaz.h"
#include "DocumentoDeRede.h"

namespace {

// Every key must be present even when its interface is off, since exigeParametros checks the whole
// list before anything else.
const QStringList chavesExigidas = {
    "codigo", "confCod", "estado", "caboAtivo", "wifiAtivo", "gprs1Ativo", "caboPrioridade", "wifiPrioridade",
    "gprs1Prioridade", "MFE_desativado", "cabo_tipoLAN", "cabo_LAN_IP", "cabo_LAN_Mascara", "cabo_LAN_DNS1",
    "cabo_LAN_DNS2", "cabo_LAN_Gateway", "cabo_Proxy_Tipo", "cabo_Proxy_IP", "cabo_Proxy_Usuario",
    "cabo_Proxy_Porta", "cabo_Proxy_Senha", "wifi_tipoLAN", "wifi_LAN_IP", "wifi_LAN_Mascara", "wifi_LAN_DNS1",
    "wifi_LAN_DNS2", "wifi_LAN_Gateway", "wifi_Proxy_Tipo", "wifi_Proxy_IP", "wifi_Proxy_Usuario",
    "wifi_Proxy_Porta", "wifi_Proxy_Senha", "wifi_SSID", "wifi_TipoSeguranca", "wifi_CodigoAcesso",
    "gprs1_telefone", "gprs1_usuario", "gprs1_senha", "gprs1_APN"};

} // namespace

ControleRede::ControleRede()
    : IControl(QStringLiteral("..\\core-zunda\\Controle\\ControleRede"))
{
}

void ControleRede::executa(IC_param valores)
{
    IC_param resultados;
    atendePedido(resultados, [&] { configura(valores, resultados); });
}

void ControleRede::configura(const IC_param &valores, IC_param &resultados)
{
    if (!exigeParametros(valores, chavesExigidas, resultados))
        return;
    const int uf = valores.value(QStringLiteral("estado")).toInt();
    // Only "sim" counts as disabled; in that case the code is not validated and the module's
    // default code is sent instead.
    const bool desativado = texto(valores, QStringLiteral("MFE_desativado")) == QLatin1String("sim");
    if (!desativado && !exigeCodigoValido(valores, resultados))
        return;
    const QByteArray codigo = (desativado ? codigoPadraoDoModulo() : texto(valores, QStringLiteral("codigo"))).toUtf8();

    const int sessao = contexto().proximaSessao();
    DriverSefaz &driver = contexto().driver();
    // The temporary strings behind constData() live until the end of this full expression, so the
    // pointers stay valid through the driver call.
    const char *resposta = uf == ChamadasDoDriver::ufDoMfe
        ? driver.ConfigurarInterfaceDeRedeMFE(sessao, codigo.constData(),
                                              DocumentoDeRede::porPrioridade(valores).toUtf8().constData())
        : driver.ConfigurarInterfaceDeRede(sessao, codigo.constData(),
                                           DocumentoDeRede::cabo(valores).toUtf8().constData());
    encerraComResposta(resultados, QString::fromUtf8(resposta));
}
