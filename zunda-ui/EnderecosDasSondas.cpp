#include "EnderecosDasSondas.h"

#include "IConfiguracao.h"
#include "RegistroDeComponentes.h"

namespace {

const QString servidorNtpPadrao = QStringLiteral("200.160.7.186");
constexpr int portaNtpPadrao = 123;
const QString urlSefazPadrao =
    QStringLiteral("https://homologacao.sat.fazenda.sp.gov.br:443/CfeServicoNacional/CfeServicoNacional.asmx?WSDL");

} // namespace

EnderecosDasSondas EnderecosDasSondas::configurados()
{
    EnderecosDasSondas enderecos;
    IConfiguracao *ini = registroDeComponentes ? registroDeComponentes->obtemConfiguracao() : nullptr;
    enderecos.servidorNtp = ini ? ini->obtemParametroString("SONDAS", "ServidorNTP", servidorNtpPadrao) : servidorNtpPadrao;
    const int porta = ini ? ini->obtemParametroInt("SONDAS", "PortaNTP", portaNtpPadrao) : portaNtpPadrao;
    enderecos.portaNtp = quint16(porta > 0 && porta <= 65535 ? porta : portaNtpPadrao);
    enderecos.urlSefaz = ini ? ini->obtemParametroString("SONDAS", "UrlSefaz", urlSefazPadrao) : urlSefazPadrao;

    const QString ntp = qEnvironmentVariable("ZUNDA_NTP");
    const int doisPontos = ntp.lastIndexOf(QLatin1Char(':'));
    if (doisPontos > 0) {
        enderecos.servidorNtp = ntp.left(doisPontos);
        enderecos.portaNtp = quint16(ntp.mid(doisPontos + 1).toUInt());
    } else if (!ntp.isEmpty()) {
        enderecos.servidorNtp = ntp;
    }
    if (qEnvironmentVariableIsSet("ZUNDA_SEFAZ_URL"))
        enderecos.urlSefaz = qEnvironmentVariable("ZUNDA_SEFAZ_URL");
    return enderecos;
}
