#ifndef DADOSDETESTE_H
#define DADOSDETESTE_H

#include <QByteArray>
#include <QString>

// Os dados de um contribuinte e de um aplicativo comercial de teste, e os documentos que eles mandam.
namespace DadosDeTeste {

inline QString codigo() { return QStringLiteral("SegredoDoSat1"); }
inline QString codigoDeEmergencia() { return QStringLiteral("Emergencia2024"); }
inline QString cnpjContribuinte() { return QStringLiteral("61099008000141"); }
inline QString cnpjSoftwareHouse() { return QStringLiteral("16716114000172"); }
inline QString numeroDeSerie() { return QStringLiteral("900004019"); }
// 344 caracteres de base64, como uma assinatura RSA de 2048 bits.
inline QString assinaturaAC() { return QString::fromLatin1(QByteArray(256, '\x5a').toBase64()); }
inline QString cpfDoConsumidor() { return QStringLiteral("12345678909"); }

// Um certificado em PEM: base64 de uma estrutura DER (uma SEQUENCE com um inteiro).
inline QByteArray certificado()
{
    return "-----BEGIN CERTIFICATE-----\n" + QByteArray("\x30\x03\x02\x01\x01", 5).toBase64()
           + "\n-----END CERTIFICATE-----\n";
}

// A configuração da rede cabeada como o aplicativo a manda: DHCP sem IP, IP fixo com ele.
inline QString redeCabeada(const QString &ipFixo = QString())
{
    const QString lan = ipFixo.isEmpty()
                            ? QStringLiteral("<tipoLan>DHCP</tipoLan>")
                            : QStringLiteral("<tipoLan>IPFIX</tipoLan><lanIP>%1</lanIP><lanMask>255.255.255.0</lanMask>"
                                             "<lanGW>192.168.1.1</lanGW><lanDNS1>8.8.8.8</lanDNS1>"
                                             "<lanDNS2>8.8.4.4</lanDNS2>")
                                  .arg(ipFixo);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><tipoInter>ETHE</tipoInter>") + lan
           + QStringLiteral("<proxy>0</proxy></config>");
}

} // namespace DadosDeTeste

#endif
