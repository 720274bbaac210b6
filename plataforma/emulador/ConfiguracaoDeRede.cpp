#include "ConfiguracaoDeRede.h"

#include "DocumentoXml.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QStringList &elementosSecretos()
{
    static const QStringList secretos{QStringLiteral("senha"), QStringLiteral("codigo"), QStringLiteral("proxy_senha")};
    return secretos;
}

bool enderecoIpv4(const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    if (!formato.match(texto).hasMatch())
        return false;
    for (const QString &parte : texto.split(QLatin1Char('.')))
        if (parte.toInt() > 255)
            return false;
    return true;
}

bool enderecosFixosConferem(const QDomElement &config)
{
    for (const char *nome : {"lanIP", "lanMask", "lanGW", "lanDNS1"})
        if (!enderecoIpv4(DocumentoXml::texto(config, QLatin1String(nome))))
            return false;
    const QString dns2 = DocumentoXml::texto(config, QStringLiteral("lanDNS2"));
    return dns2.isEmpty() || enderecoIpv4(dns2);
}

bool proxyConfere(const QDomElement &config)
{
    bool existe = false;
    const QString tipo = DocumentoXml::texto(config, QStringLiteral("proxy"), &existe);
    if (!existe || tipo == QLatin1String("0"))
        return true;
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2"))
        return false;
    const int porta = DocumentoXml::texto(config, QStringLiteral("proxy_porta")).toInt();
    return enderecoIpv4(DocumentoXml::texto(config, QStringLiteral("proxy_ip"))) && porta > 0 && porta <= 65535;
}

bool wifiConfere(const QDomElement &config)
{
    const QString ssid = DocumentoXml::texto(config, QStringLiteral("SSID"));
    return !ssid.isEmpty() && ssid.size() <= 32 && DocumentoXml::texto(config, QStringLiteral("codigo")).size() <= 64;
}

bool confere(const QDomElement &config, bool aceitaModem)
{
    const QString interface = DocumentoXml::texto(config, QStringLiteral("tipoInter"));
    const QString lan = DocumentoXml::texto(config, QStringLiteral("tipoLan"));
    const bool interfaceConhecida = interface == QLatin1String("ETHE") || interface == QLatin1String("WIFI")
                                    || (aceitaModem && interface == QLatin1String("GPR1"));
    if (!interfaceConhecida || (interface == QLatin1String("WIFI") && !wifiConfere(config)))
        return false;
    if (lan == QLatin1String("IPFIX"))
        return enderecosFixosConferem(config) && proxyConfere(config);
    if (lan == QLatin1String("PPPoE"))
        return !DocumentoXml::texto(config, QStringLiteral("usuario")).isEmpty()
               && !DocumentoXml::texto(config, QStringLiteral("senha")).isEmpty() && proxyConfere(config);
    return lan == QLatin1String("DHCP") && proxyConfere(config);
}

// Escapa também "|" e as quebras de linha: o documento volta dentro de um campo do status.
QString escapa(const QString &texto)
{
    QString escapado = texto.toHtmlEscaped();
    escapado.replace(QLatin1Char('|'), QLatin1String("&#124;"));
    escapado.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escapado.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return escapado;
}

QString umaLinha(const QDomElement &config)
{
    QString linha = DocumentoXml::declaracao() + QStringLiteral("<config>");
    for (QDomElement filho = config.firstChildElement(); !filho.isNull(); filho = filho.nextSiblingElement()) {
        const bool secreto = elementosSecretos().contains(filho.tagName()) && !filho.text().isEmpty();
        linha += QStringLiteral("<%1>%2</%1>").arg(filho.tagName(), secreto ? QStringLiteral("********") : escapa(filho.text()));
    }
    return linha + QStringLiteral("</config>");
}

QString comZeros(const QString &endereco)
{
    QStringList partes = endereco.split(QLatin1Char('.'));
    for (QString &parte : partes)
        parte = parte.rightJustified(3, QLatin1Char('0'));
    return partes.join(QLatin1Char('.'));
}

} // namespace

bool ConfiguracaoDeRede::le(const QByteArray &xml, bool aceitaModem, QString *guardado)
{
    QDomDocument documento;
    if (!DocumentoXml::le(xml, QStringLiteral("config"), &documento) || !confere(documento.documentElement(), aceitaModem))
        return false;
    *guardado = umaLinha(documento.documentElement());
    return true;
}

QString ConfiguracaoDeRede::tipoDaInterface(const QString &guardado)
{
    QDomDocument documento;
    DocumentoXml::le(guardado.toUtf8(), QStringLiteral("config"), &documento);
    return DocumentoXml::texto(documento.documentElement(), QStringLiteral("tipoInter"));
}

ConfiguracaoDeRede::Lan ConfiguracaoDeRede::lan(const QString &guardado)
{
    QDomDocument documento;
    DocumentoXml::le(guardado.toUtf8(), QStringLiteral("config"), &documento);
    const QDomElement config = documento.documentElement();
    Lan lan{QStringLiteral("DHCP"), QStringLiteral("010.000.000.108"), QStringLiteral("255.255.255.000"),
            QStringLiteral("010.000.000.001"), QStringLiteral("010.000.000.001"), QStringLiteral("008.008.008.008")};
    const QString tipo = DocumentoXml::texto(config, QStringLiteral("tipoLan"));
    if (!tipo.isEmpty())
        lan.tipo = tipo;
    if (tipo != QLatin1String("IPFIX"))
        return lan;
    lan.ip = comZeros(DocumentoXml::texto(config, QStringLiteral("lanIP")));
    lan.mascara = comZeros(DocumentoXml::texto(config, QStringLiteral("lanMask")));
    lan.gateway = comZeros(DocumentoXml::texto(config, QStringLiteral("lanGW")));
    lan.dns1 = comZeros(DocumentoXml::texto(config, QStringLiteral("lanDNS1")));
    const QString dns2 = DocumentoXml::texto(config, QStringLiteral("lanDNS2"));
    lan.dns2 = dns2.isEmpty() ? QString() : comZeros(dns2);
    return lan;
}
