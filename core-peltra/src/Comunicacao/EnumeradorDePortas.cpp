/*
 * Copies each port QSerialPortInfo reports into a PortaSerialEncontrada. The has-id flags are
 * kept, so an absent vendor or product id is not mistaken for zero.
 */
#include "EnumeradorDePortas.h"

#include <QSerialPortInfo>

QList<PortaSerialEncontrada> EnumeradorDePortas::portas() const
{
    QList<PortaSerialEncontrada> encontradas;
    const auto disponiveis = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : disponiveis) {
        PortaSerialEncontrada porta;
        porta.localizacao = info.systemLocation();
        porta.descricao = info.description();
        porta.temIdFabricante = info.hasVendorIdentifier();
        porta.idFabricante = info.vendorIdentifier();
        porta.temIdProduto = info.hasProductIdentifier();
        porta.idProduto = info.productIdentifier();
        // isBusy is deprecated but still fills ocupada; the deprecation warning is silenced only
        // around this line.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        porta.ocupada = info.isBusy();
        QT_WARNING_POP
        encontradas << porta;
    }
    return encontradas;
}
