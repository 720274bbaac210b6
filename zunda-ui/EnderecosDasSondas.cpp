/*
 * Builds the NTP and SEFAZ probe endpoints in three layers: built-in defaults, then the "SONDAS"
 * section of the configuration when a component registry provides one, then the ZUNDA_NTP and
 * ZUNDA_SEFAZ_URL environment variables, each layer overriding the one before.
 */
#include "EnderecosDasSondas.h"

#include "IConfiguracao.h"
#include "Loga.h"
#include "RegistroDeComponentes.h"

namespace {

const QString servidorNtpPadrao = QStringLiteral("200.160.7.186");
constexpr int portaNtpPadrao = 123;
const QString urlSefazPadrao =
    QStringLiteral("https://homologacao.sat.fazenda.sp.gov.br:443/CfeServicoNacional/CfeServicoNacional.asmx?WSDL");

const QString contexto = QStringLiteral("EnderecosDasSondas");

// Uma porta de 1 a 65535 em decimal; fora disso, a porta fica como estava.
bool portaValida(const QString &texto, quint16 *porta)
{
    bool numero = false;
    const uint valor = texto.trimmed().toUInt(&numero);
    if (!numero || valor == 0 || valor > 65535)
        return false;
    *porta = quint16(valor);
    return true;
}

} // namespace

EnderecosDasSondas EnderecosDasSondas::configurados()
{
    EnderecosDasSondas enderecos;
    IConfiguracao *ini = registroDeComponentes ? registroDeComponentes->obtemConfiguracao() : nullptr;
    enderecos.servidorNtp = ini ? ini->obtemParametroString("SONDAS", "ServidorNTP", servidorNtpPadrao) : servidorNtpPadrao;
    // Defaulting to the default port's text lets a missing key pass silently; only a bad stored
    // value is logged.
    const QString portaDoIni =
        ini ? ini->obtemParametroString("SONDAS", "PortaNTP", QString::number(portaNtpPadrao)) : QString();
    enderecos.portaNtp = portaNtpPadrao;
    if (ini && !portaValida(portaDoIni, &enderecos.portaNtp))
        loga(3, contexto, QStringLiteral("[SONDAS] PortaNTP inválida \"%1\"; usada a porta %2").arg(portaDoIni).arg(portaNtpPadrao));
    enderecos.urlSefaz = ini ? ini->obtemParametroString("SONDAS", "UrlSefaz", urlSefazPadrao) : urlSefazPadrao;

    const QString ntp = qEnvironmentVariable("ZUNDA_NTP");
    // Split at the last colon: "host:9000" sets both, "host" sets only the server and keeps the
    // configured port, and ":9000", with the colon at 0, is taken whole as the server name.
    const int doisPontos = ntp.lastIndexOf(QLatin1Char(':'));
    if (doisPontos > 0) {
        enderecos.servidorNtp = ntp.left(doisPontos);
        const QString porta = ntp.mid(doisPontos + 1);
        if (!portaValida(porta, &enderecos.portaNtp))
            loga(3, contexto, QStringLiteral("ZUNDA_NTP com porta inválida \"%1\"; usada a porta %2")
                                  .arg(porta)
                                  .arg(enderecos.portaNtp));
    } else if (!ntp.isEmpty()) {
        enderecos.servidorNtp = ntp;
    }
    // Being set is enough, so an empty ZUNDA_SEFAZ_URL replaces the URL with empty text.
    if (qEnvironmentVariableIsSet("ZUNDA_SEFAZ_URL"))
        enderecos.urlSefaz = qEnvironmentVariable("ZUNDA_SEFAZ_URL");
    return enderecos;
}
