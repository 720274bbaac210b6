/*
 * Builds the XML configuration document for each network interface from the request values and,
 * for the MF-e, joins them by priority into one string separated by '|'. Each builder returns an
 * empty string when its interface is not "sim". Every value passes through escapa inside elemento,
 * so no value can add elements or separators. porPrioridade is the entry point for the MF-e; cabo
 * alone serves the SAT.
 */
#include "DocumentoDeRede.h"

#include <QMap>

QString DocumentoDeRede::cabo(const IC_param &valores)
{
    if (!ativa(valores, "caboAtivo"))
        return QString();
    // The cable document always declares ETHE and carries the LAN type as sent; the address and
    // proxy elements are added only when their own rules allow.
    return documento(elemento(QStringLiteral("tipoInter"), QStringLiteral("ETHE"))
                     + elementoDoPedido(QStringLiteral("tipoLan"), valores, QStringLiteral("cabo_tipoLAN"))
                     + enderecos(valores, QStringLiteral("cabo_")) + proxy(valores, QStringLiteral("cabo_")));
}

QString DocumentoDeRede::wifi(const IC_param &valores)
{
    if (!ativa(valores, "wifiAtivo"))
        return QString();
    return documento(elemento(QStringLiteral("tipoInter"), QStringLiteral("WIFI"))
                     + elementoDoPedido(QStringLiteral("tipoLan"), valores, QStringLiteral("wifi_tipoLAN"))
                     + enderecos(valores, QStringLiteral("wifi_")) + proxy(valores, QStringLiteral("wifi_"))
                     + elementoDoPedido(QStringLiteral("SSID"), valores, QStringLiteral("wifi_SSID"))
                     + elementoDoPedido(QStringLiteral("codigo"), valores, QStringLiteral("wifi_CodigoAcesso"))
                     + elementoDoPedido(QStringLiteral("seg"), valores, QStringLiteral("wifi_TipoSeguranca")));
}

QString DocumentoDeRede::modem(const IC_param &valores)
{
    if (!ativa(valores, "gprs1Ativo"))
        return QString();
    // The modem has fixed DHCP and no proxy; only its phone, APN, user and password come from the
    // request.
    return documento(elemento(QStringLiteral("tipoInter"), QStringLiteral("GPR1"))
                     + elemento(QStringLiteral("tipoLan"), QStringLiteral("DHCP"))
                     + elementoDoPedido(QStringLiteral("phone"), valores, QStringLiteral("gprs1_telefone"))
                     + elementoDoPedido(QStringLiteral("APN"), valores, QStringLiteral("gprs1_APN"))
                     + elementoDoPedido(QStringLiteral("usuario"), valores, QStringLiteral("gprs1_usuario"))
                     + elementoDoPedido(QStringLiteral("senha"), valores, QStringLiteral("gprs1_senha"))
                     + elemento(QStringLiteral("proxy"), QStringLiteral("0")));
}

// Duas interfaces com a mesma prioridade: vale a última da ordem cabo, Wi-Fi, modem.
QString DocumentoDeRede::porPrioridade(const IC_param &valores)
{
    QMap<QString, QString> porTexto;
    // Priorities are keyed by their text, so a value other than the names in prioridades never
    // gets a slot and that interface is dropped.
    if (ativa(valores, "caboAtivo"))
        porTexto.insert(valores.value(QStringLiteral("caboPrioridade")).toString(), cabo(valores));
    if (ativa(valores, "wifiAtivo"))
        porTexto.insert(valores.value(QStringLiteral("wifiPrioridade")).toString(), wifi(valores));
    if (ativa(valores, "gprs1Ativo"))
        porTexto.insert(valores.value(QStringLiteral("gprs1Prioridade")).toString(), modem(valores));

    const char *prioridades[] = {"Primeira", "Segunda", "Terceira"};
    QStringList documentos;
    // A missing priority only logs a warning; its slot stays empty, so the positions of the others
    // do not shift.
    for (int i = 0; i < prioridadesDoMfe; ++i) {
        const QString prioridade = QLatin1String(prioridades[i]);
        if (!porTexto.contains(prioridade))
            qWarning("[ControleRede] Faltou prioridade %d", i + 1);
        documentos << porTexto.value(prioridade);
    }
    return juntaPorPrioridade(documentos);
}

QString DocumentoDeRede::juntaPorPrioridade(QStringList documentos)
{
    // Short lists are padded so every slot still ends in a separator.
    while (documentos.size() < prioridadesDoMfe)
        documentos << QString();
    QString configuracao;
    for (QString &documento : documentos)
        configuracao += documento.replace(QLatin1Char('|'), QLatin1String("&#124;")) + QLatin1Char('|');
    return configuracao;
}

bool DocumentoDeRede::ativa(const IC_param &valores, const char *chave)
{
    // Only the exact text "sim" turns an interface on; a missing key reads as an empty string.
    return valores.value(QLatin1String(chave)).toString() == QLatin1String("sim");
}

QString DocumentoDeRede::documento(const QString &elementos)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><config>") + elementos
           + QStringLiteral("</config>");
}

QString DocumentoDeRede::elemento(const QString &nome, const QString &valor)
{
    // The multi-argument arg fills %1 and %2 in one pass, so a value containing "%1" is not
    // replaced again; the name is not escaped and must be a fixed tag.
    return QStringLiteral("<%1>%2</%1>").arg(nome, escapa(valor));
}

QString DocumentoDeRede::elementoDoPedido(const QString &nome, const IC_param &valores, const QString &chave)
{
    return elemento(nome, valores.value(chave).toString());
}

// Endereços fixos só entram com "IPFIX", exatamente assim escrito.
QString DocumentoDeRede::enderecos(const IC_param &valores, const QString &prefixo)
{
    // Example: "DHCP" or "ipfix" skips all five address elements.
    if (valores.value(prefixo + QStringLiteral("tipoLAN")).toString() != QLatin1String("IPFIX"))
        return QString();
    return elementoDoPedido(QStringLiteral("lanIP"), valores, prefixo + QStringLiteral("LAN_IP"))
           + elementoDoPedido(QStringLiteral("lanMask"), valores, prefixo + QStringLiteral("LAN_Mascara"))
           + elementoDoPedido(QStringLiteral("lanGW"), valores, prefixo + QStringLiteral("LAN_Gateway"))
           + elementoDoPedido(QStringLiteral("lanDNS1"), valores, prefixo + QStringLiteral("LAN_DNS1"))
           + elementoDoPedido(QStringLiteral("lanDNS2"), valores, prefixo + QStringLiteral("LAN_DNS2"));
}

// 0: sem proxy; 1: proxy com endereço, porta, usuário e senha; 2: proxy transparente; outro: nada.
QString DocumentoDeRede::proxy(const IC_param &valores, const QString &prefixo)
{
    // A missing or non-numeric type converts to 0 and so writes the no-proxy element.
    const int tipo = valores.value(prefixo + QStringLiteral("Proxy_Tipo")).toString().toInt();
    if (tipo < 0 || tipo > 2)
        return QString();
    QString proxy = elemento(QStringLiteral("proxy"), QString::number(tipo));
    if (tipo == 0)
        return proxy;
    // Types 1 and 2 both carry address and port; only type 1 adds the credentials.
    proxy += elementoDoPedido(QStringLiteral("proxy_ip"), valores, prefixo + QStringLiteral("Proxy_IP"))
             + elementoDoPedido(QStringLiteral("proxy_porta"), valores, prefixo + QStringLiteral("Proxy_Porta"));
    if (tipo == 1)
        proxy += elementoDoPedido(QStringLiteral("proxy_user"), valores, prefixo + QStringLiteral("Proxy_Usuario"))
                 + elementoDoPedido(QStringLiteral("proxy_senha"), valores, prefixo + QStringLiteral("Proxy_Senha"));
    return proxy;
}

// O "|" separa os documentos na chamada do MF-e: dentro de um valor ele vai como referência de caractere.
QString DocumentoDeRede::escapa(QString valor)
{
    // '&' is replaced first so the entities added by the later replacements are not escaped a
    // second time; "a|b&c" becomes "a&#124;b&amp;c".
    return valor.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('\''), QLatin1String("&apos;"))
        .replace(QLatin1Char('|'), QLatin1String("&#124;"));
}
