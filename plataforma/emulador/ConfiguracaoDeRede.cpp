/*
 * Validates a network configuration XML and turns it into a normalized one-line form kept as
 * state. `le` streams the document into a list of known fields and rejects input that is
 * oversized, too deep, wrongly rooted or has a repeated field. It then checks the fields by
 * interface and LAN type, and rebuilds a single-line <config> with non-empty secrets masked.
 * `tipoDaInterface` and `lan` re-read that stored line. `lan` fills defaults and, for IPFIX, pads
 * each IPv4 part to three digits.
 */
#include "ConfiguracaoDeRede.h"

#include "DocumentoXml.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

namespace {

// Um documento de rede tem poucas centenas de bytes e dois níveis: <config> e os campos. Folga
// para valores que trazem marcação (os valores vão sem escape), nada além disso.
constexpr int tamanhoMaximo = 16 * 1024;
// Depth limit handed to confereEstrutura, checked before any streaming starts.
constexpr int profundidadeMaxima = 8;

// Whitelist: elements outside it are read through and dropped; its 19 names, each accepted once,
// bound how many fields are stored.
const QStringList &camposDaRede()
{
    static const QStringList campos{
        QStringLiteral("tipoInter"), QStringLiteral("tipoLan"),     QStringLiteral("lanIP"),
        QStringLiteral("lanMask"),   QStringLiteral("lanGW"),       QStringLiteral("lanDNS1"),
        QStringLiteral("lanDNS2"),   QStringLiteral("proxy"),       QStringLiteral("proxy_ip"),
        QStringLiteral("proxy_porta"), QStringLiteral("proxy_user"), QStringLiteral("proxy_senha"),
        QStringLiteral("SSID"),      QStringLiteral("codigo"),      QStringLiteral("seg"),
        QStringLiteral("phone"),     QStringLiteral("APN"),         QStringLiteral("usuario"),
        QStringLiteral("senha")};
    return campos;
}

// A field is secret if it or any element nested in it has one of these names.
const QStringList &elementosSecretos()
{
    static const QStringList secretos{QStringLiteral("senha"), QStringLiteral("codigo"), QStringLiteral("proxy_senha")};
    return secretos;
}

struct Campo
{
    QString nome;
    QString valor;
    bool secreto = false;
};

// Keeps fields in arrival order, which is the order they are written back in `umaLinha`; a linear
// lookup suffices for at most 19 entries.
class Campos : public QVector<Campo>
{
public:
    // Texto do campo; `existe` falso quando ele não veio.
    QString texto(const QString &nome, bool *existe = nullptr) const
    {
        for (const Campo &campo : *this) {
            if (campo.nome == nome) {
                if (existe)
                    *existe = true;
                return campo.valor;
            }
        }
        if (existe)
            *existe = false;
        return QString();
    }
};

// Um campo com marcação dentro vale pelo texto todo e é secreto se houver senha em qualquer nível.
Campo leCampo(QXmlStreamReader &leitor)
{
    // Depth starts at 1 because the reader sits on the field's own StartElement; the loop stops
    // right after the matching EndElement.
    Campo campo{leitor.name().toString(), QString(), elementosSecretos().contains(leitor.name().toString())};
    for (int profundidade = 1; profundidade > 0 && !leitor.atEnd();) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            ++profundidade;
            campo.secreto = campo.secreto || elementosSecretos().contains(leitor.name().toString());
            break;
        case QXmlStreamReader::EndElement:
            --profundidade;
            break;
        case QXmlStreamReader::Characters:
            // Text from nested elements is concatenated, so <a>x<b>y</b></a> gives "xy".
            campo.valor += leitor.text();
            break;
        default:
            break;
        }
    }
    return campo;
}

// Lido em fluxo; só os campos de um documento de rede são guardados, cada um uma vez só.
bool leCampos(const QByteArray &xml, Campos *campos)
{
    // Size and structure are checked on the raw bytes before the stream reader sees them.
    if (xml.size() > tamanhoMaximo || !DocumentoXml::confereEstrutura(xml, profundidadeMaxima))
        return false;
    QXmlStreamReader leitor(xml);
    if (!leitor.readNextStartElement() || leitor.name() != QLatin1String("config"))
        return false;
    while (leitor.readNextStartElement()) {
        const Campo campo = leCampo(leitor);
        // Unknown elements were already consumed by leCampo, so the reader is past them before
        // skipping.
        if (!camposDaRede().contains(campo.nome))
            continue;
        bool repetido = false;
        // texto is called only for its `existe` flag: a second occurrence of a known field fails
        // the whole document.
        campos->texto(campo.nome, &repetido);
        if (repetido)
            return false;
        campos->append(campo);
    }
    // A reader error, such as an unclosed tag, fails the document even after fields were
    // collected.
    return !leitor.hasError();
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

bool enderecosFixosConferem(const Campos &config)
{
    // Fixed addressing requires address, mask, gateway and first DNS; the second DNS may be empty.
    for (const char *nome : {"lanIP", "lanMask", "lanGW", "lanDNS1"})
        if (!enderecoIpv4(config.texto(QLatin1String(nome))))
            return false;
    const QString dns2 = config.texto(QStringLiteral("lanDNS2"));
    return dns2.isEmpty() || enderecoIpv4(dns2);
}

bool proxyConfere(const Campos &config)
{
    bool existe = false;
    const QString tipo = config.texto(QStringLiteral("proxy"), &existe);
    // An absent proxy or "0" means no proxy; "1" and "2" need a valid IPv4 and a port from 1 to
    // 65535, and a non-numeric port becomes 0 and fails.
    if (!existe || tipo == QLatin1String("0"))
        return true;
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2"))
        return false;
    const int porta = config.texto(QStringLiteral("proxy_porta")).toInt();
    return enderecoIpv4(config.texto(QStringLiteral("proxy_ip"))) && porta > 0 && porta <= 65535;
}

bool wifiConfere(const Campos &config)
{
    const QString ssid = config.texto(QStringLiteral("SSID"));
    // SSID from 1 to 32 characters; the key in "codigo" up to 64 and may be empty.
    return !ssid.isEmpty() && ssid.size() <= 32 && config.texto(QStringLiteral("codigo")).size() <= 64;
}

bool confere(const Campos &config, bool aceitaModem)
{
    const QString interface = config.texto(QStringLiteral("tipoInter"));
    const QString lan = config.texto(QStringLiteral("tipoLan"));
    // GPR1 is accepted only when the caller allows a modem.
    const bool interfaceConhecida = interface == QLatin1String("ETHE") || interface == QLatin1String("WIFI")
                                    || (aceitaModem && interface == QLatin1String("GPR1"));
    if (!interfaceConhecida || (interface == QLatin1String("WIFI") && !wifiConfere(config)))
        return false;
    // Only IPFIX, PPPoE and DHCP pass; a missing tipoLan is an empty string and fails.
    if (lan == QLatin1String("IPFIX"))
        return enderecosFixosConferem(config) && proxyConfere(config);
    if (lan == QLatin1String("PPPoE"))
        return !config.texto(QStringLiteral("usuario")).isEmpty()
               && !config.texto(QStringLiteral("senha")).isEmpty() && proxyConfere(config);
    return lan == QLatin1String("DHCP") && proxyConfere(config);
}

// Escapa também "|" e as quebras de linha: o documento volta dentro de um campo do status.
QString escapa(const QString &texto)
{
    // toHtmlEscaped covers <, >, & and the double quote; the extra replacements keep the field
    // separator and line breaks out of the line.
    QString escapado = texto.toHtmlEscaped();
    escapado.replace(QLatin1Char('|'), QLatin1String("&#124;"));
    escapado.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escapado.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return escapado;
}

QString umaLinha(const Campos &campos)
{
    QString linha = DocumentoXml::declaracao() + QStringLiteral("<config>");
    for (const Campo &campo : campos) {
        // An empty secret stays empty, so the stored line still shows that none was given.
        const bool mascarado = campo.secreto && !campo.valor.isEmpty();
        // Names come from the whitelist, so only values need escaping.
        linha += QStringLiteral("<%1>%2</%1>").arg(campo.nome, mascarado ? QStringLiteral("********") : escapa(campo.valor));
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
    Campos campos;
    // *guardado is written only when reading and checking both succeed.
    if (!leCampos(xml, &campos) || !confere(campos, aceitaModem))
        return false;
    *guardado = umaLinha(campos);
    return true;
}

QString ConfiguracaoDeRede::tipoDaInterface(const QString &guardado)
{
    Campos campos;
    // The result of leCampos is not checked: fields read before a failure are still used, and an
    // empty string gives an empty interface type.
    leCampos(guardado.toUtf8(), &campos);
    return campos.texto(QStringLiteral("tipoInter"));
}

ConfiguracaoDeRede::Lan ConfiguracaoDeRede::lan(const QString &guardado)
{
    Campos config;
    leCampos(guardado.toUtf8(), &config);
    // Defaults, already padded, returned as they are for any type other than IPFIX.
    Lan lan{QStringLiteral("DHCP"), QStringLiteral("010.000.000.108"), QStringLiteral("255.255.255.000"),
            QStringLiteral("010.000.000.001"), QStringLiteral("010.000.000.001"), QStringLiteral("008.008.008.008")};
    const QString tipo = config.texto(QStringLiteral("tipoLan"));
    if (!tipo.isEmpty())
        lan.tipo = tipo;
    // DHCP and PPPoE report their own type but keep the default addresses.
    if (tipo != QLatin1String("IPFIX"))
        return lan;
    lan.ip = comZeros(config.texto(QStringLiteral("lanIP")));
    lan.mascara = comZeros(config.texto(QStringLiteral("lanMask")));
    lan.gateway = comZeros(config.texto(QStringLiteral("lanGW")));
    lan.dns1 = comZeros(config.texto(QStringLiteral("lanDNS1")));
    const QString dns2 = config.texto(QStringLiteral("lanDNS2"));
    // An empty second DNS stays empty instead of being padded to "000".
    lan.dns2 = dns2.isEmpty() ? QString() : comZeros(dns2);
    return lan;
}
