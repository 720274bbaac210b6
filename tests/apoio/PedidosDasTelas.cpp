/*
 * Builds the parameter hashes each window page sends to its controller: every helper fills one
 * page's fixed keys from the test's values and adds the code through comCodigo.
 */
#include "PedidosDasTelas.h"

namespace PedidosDasTelas {

// Takes the request by value and returns the changed copy; any codigo or confCod already present
// is overwritten by the new one.
QVariantHash comCodigo(const QString &codigo, QVariantHash pedido)
{
    pedido.insert(QStringLiteral("codigo"), codigo);
    pedido.insert(QStringLiteral("confCod"), codigo);
    return pedido;
}

QVariantHash ativacao(const QString &codigo, const QString &cnpj, const QString &estado)
{
    // The certificate type is fixed; only the code, CNPJ and state come from the test.
    return comCodigo(codigo, {{"CNPJ", cnpj}, {"estado", estado}, {"tipoCertif", "1 - AC-SAT"}});
}

QVariantHash vinculacao(const QString &codigo, const QString &cnpj, const QString &cnpjDes, const QString &assinatura)
{
    return comCodigo(codigo, {{"CNPJ", cnpj}, {"cnpjDes", cnpjDes}, {"assinaturaAC", assinatura}});
}

QVariantHash fimAFim(const QString &codigo, const QString &conteudo, const QString &cnpj, const QString &cnpjDes,
                     const QString &assinatura)
{
    return comCodigo(codigo, {{"conteudoFimAFim", conteudo}, {"CNPJ", cnpj}, {"cnpjDes", cnpjDes}, {"assinaturaAC", assinatura}});
}

QVariantHash trocaDeCodigo(const QString &tipo, const QString &atual, const QString &novo)
{
    // The new code fills codigo and confCod, while the current one travels under codigoAtual.
    return comCodigo(novo, {{"tipoCodigo", tipo}, {"codigoAtual", atual}});
}

QVariantHash funcao(const QString &nome, QVariantHash outras)
{
    // Overwrites any funcao already present in the extra keys.
    outras.insert(QStringLiteral("funcao"), nome);
    return outras;
}

QVariantHash rede(const QString &codigo)
{
    // Every key of the page is sent, those of disabled interfaces included, so a test that needs
    // one field changed starts from this complete set and edits it with alterado.
    return comCodigo(codigo,
                     {{"estado", "35"},
                      {"caboAtivo", "sim"}, {"wifiAtivo", "nao"}, {"gprs1Ativo", "nao"},
                      {"caboPrioridade", "Primeira"}, {"wifiPrioridade", "Segunda"}, {"gprs1Prioridade", "Terceira"},
                      {"MFE_desativado", "nao"},
                      {"cabo_tipoLAN", "DHCP"}, {"cabo_LAN_IP", "10.0.0.108"}, {"cabo_LAN_Mascara", "255.255.255.0"},
                      {"cabo_LAN_DNS1", "8.8.8.8"}, {"cabo_LAN_DNS2", "8.8.4.4"}, {"cabo_LAN_Gateway", "10.0.0.1"},
                      {"cabo_Proxy_Tipo", "0"}, {"cabo_Proxy_IP", "10.0.0.2"}, {"cabo_Proxy_Usuario", "usuarioProxy"},
                      {"cabo_Proxy_Porta", "3128"}, {"cabo_Proxy_Senha", "senhaProxy9"},
                      {"wifi_tipoLAN", "DHCP"}, {"wifi_LAN_IP", "192.168.1.50"}, {"wifi_LAN_Mascara", "255.255.255.0"},
                      {"wifi_LAN_DNS1", "1.1.1.1"}, {"wifi_LAN_DNS2", "1.0.0.1"}, {"wifi_LAN_Gateway", "192.168.1.1"},
                      {"wifi_Proxy_Tipo", "0"}, {"wifi_Proxy_IP", "192.168.1.2"}, {"wifi_Proxy_Usuario", "proxyWifi"},
                      {"wifi_Proxy_Porta", "8080"}, {"wifi_Proxy_Senha", "senhaWifiProxy"},
                      {"wifi_SSID", "Loja"}, {"wifi_TipoSeguranca", "WPA2"}, {"wifi_CodigoAcesso", "senhaWifi7"},
                      {"gprs1_telefone", "*99#"}, {"gprs1_usuario", "tim"}, {"gprs1_senha", "senhaModem5"},
                      {"gprs1_APN", "tim.br"}});
}

QVariantHash alterado(QVariantHash pedido, const QVariantHash &mudancas)
{
    // Each change first removes its key and reinserts only a valid value: {CNPJ: QVariant()}
    // deletes CNPJ, {estado: "41"} replaces it, and a key absent from pedido is added.
    for (auto mudanca = mudancas.cbegin(); mudanca != mudancas.cend(); ++mudanca) {
        pedido.remove(mudanca.key());
        if (mudanca.value().isValid())
            pedido.insert(mudanca.key(), mudanca.value());
    }
    return pedido;
}

} // namespace PedidosDasTelas
