#ifndef DADOSDETESTE_H
#define DADOSDETESTE_H

#include <QString>

// Os dados de um contribuinte e de um aplicativo comercial de teste.
namespace DadosDeTeste {

inline QString codigo() { return QStringLiteral("SegredoDoSat1"); }
inline QString codigoDeEmergencia() { return QStringLiteral("Emergencia2024"); }
inline QString cnpjContribuinte() { return QStringLiteral("61099008000141"); }
inline QString cnpjSoftwareHouse() { return QStringLiteral("16716114000172"); }
inline QString numeroDeSerie() { return QStringLiteral("900004019"); }
// 344 caracteres de base64, como uma assinatura RSA de 2048 bits.
inline QString assinaturaAC() { return QString::fromLatin1(QByteArray(256, '\x5a').toBase64()); }
inline QString cpfDoConsumidor() { return QStringLiteral("12345678909"); }

} // namespace DadosDeTeste

#endif
