/*
 * Builds the field lists of the operational status report from EstadoDoEquipamento. comuns returns
 * a fixed sequence: serial number, wired network settings from the first ETHE configuration,
 * derived hardware address, fixed capacities and versions, timestamps, certificate dates and
 * operating state. doMfe returns a further sequence: activation and state code, channel, four
 * configuration slots, addresses, fixed placeholders and a sample list of visible Wi-Fi networks.
 * Unset instants and dates become empty strings.
 */
#include "StatusOperacional.h"

#include "ConfiguracaoDeRede.h"
#include "DocumentoXml.h"
#include "EstadoDoEquipamento.h"

#include <QCryptographicHash>

namespace {

const QString semEvento = QStringLiteral("00000000000000");

QString carimbo(const QDateTime &instante)
{
    // An instant that was never set gives an empty field.
    return instante.isValid() ? instante.toString(QStringLiteral("yyyyMMddhhmmss")) : QString();
}

QString data(const QDate &dia)
{
    return dia.isValid() ? dia.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// Endereço físico fixo de cada equipamento, tirado do número de série.
QString enderecoFisico(const QString &numeroDeSerie, char interface)
{
    // SHA-1 of the serial number plus the interface letter gives an address stable across runs.
    // 'e' and 'w' give different addresses for the same equipment. The result is "02" followed by
    // five hash bytes, each as two lowercase hex digits joined by colons.
    const QByteArray bytes = QCryptographicHash::hash(numeroDeSerie.toLatin1() + interface, QCryptographicHash::Sha1);
    QStringList partes{QStringLiteral("02")};
    for (int i = 0; i < 5; ++i)
        partes << QStringLiteral("%1").arg(quint8(bytes.at(i)), 2, 16, QLatin1Char('0'));
    return partes.join(QLatin1Char(':'));
}

QString redeCabeada(const EstadoDoEquipamento &estado)
{
    // Takes the first wired configuration in priority order. With none, an empty string goes to
    // ConfiguracaoDeRede::lan.
    for (const QString &rede : estado.redes)
        if (ConfiguracaoDeRede::tipoDaInterface(rede) == QLatin1String("ETHE"))
            return rede;
    return QString();
}

QString redesWifiVisiveis()
{
    return DocumentoXml::declaracao()
           + QStringLiteral("<redes><rede><ssid>LOJA</ssid><cripto>WPA2</cripto><sinal>-48</sinal></rede>"
                            "<rede><ssid>VISITANTES</ssid><cripto>ABERTA</cripto><sinal>-71</sinal></rede></redes>");
}

} // namespace

QStringList StatusOperacional::comuns(const EstadoDoEquipamento &estado, const QDateTime &agora)
{
    const ConfiguracaoDeRede::Lan lan = ConfiguracaoDeRede::lan(redeCabeada(estado));
    // Forty-four zeros.
    const QString nadaPendente(44, QLatin1Char('0'));
    // Reported memory grows 1 MB per 100 CF-e, e.g. numeroDoUltimoCFe 250 gives "262 MB".
    return {
        estado.numeroDeSerie, lan.tipo, lan.ip, enderecoFisico(estado.numeroDeSerie, 'e'), lan.mascara, lan.gateway,
        lan.dns1, lan.dns2, QStringLiteral("CONECTADO"), QStringLiteral("ALTO"), QStringLiteral("4 GB"),
        QStringLiteral("%1 MB").arg(260 + estado.numeroDoUltimoCFe / 100), carimbo(agora), QStringLiteral("01.00.00"),
        QStringLiteral("00.07"), estado.ultimoCFe, nadaPendente, nadaPendente, carimbo(estado.ultimaTransmissao),
        carimbo(estado.ultimaComunicacao), data(estado.emissaoDoCertificado), data(estado.vencimentoDoCertificado),
        QString::number(estado.estadoDeOperacao),
    };
}

QStringList StatusOperacional::doMfe(const EstadoDoEquipamento &estado)
{
    // Takes up to four configurations and pads with empty strings, so the list always has four
    // slots and later fields keep their positions.
    QStringList redes = estado.redes.mid(0, 4);
    while (redes.size() < 4)
        redes << QString();
    // value(0) returns an empty string for an empty list, so first() runs only when a
    // configuration exists. ETHE is the default channel.
    const QString canal = estado.redes.value(0).isEmpty() ? QStringLiteral("ETHE")
                                                          : ConfiguracaoDeRede::tipoDaInterface(estado.redes.first());
    // State "2" and a two-digit cUF appear only when activated, e.g. cUF 35 gives "35" and 9 gives
    // "09". Otherwise they are "0" and empty.
    return QStringList{
               estado.ativado() ? QStringLiteral("2") : QStringLiteral("0"),
               estado.ativado() ? QStringLiteral("%1").arg(estado.cUF, 2, 10, QLatin1Char('0')) : QString(),
               QStringLiteral("3"), QStringLiteral("1"), canal,
           }
           + redes
           + QStringList{
               QString(), QString(), QString(), QString(), QString(), QString(), semEvento, semEvento,
               enderecoFisico(estado.numeroDeSerie, 'e'), enderecoFisico(estado.numeroDeSerie, 'w'), QString(),
               QString(), semEvento, QString(), QString(), semEvento, QString(), QStringLiteral("0"),
               QStringLiteral("0"), redesWifiVisiveis(), QStringLiteral("0"),
           };
}
