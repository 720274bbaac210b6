#ifndef PORTASERIALENCONTRADA_H
#define PORTASERIALENCONTRADA_H

#include <QString>

// O que o sistema informa de uma porta serial presente.
struct PortaSerialEncontrada
{
    QString localizacao;
    QString descricao;
    bool temIdFabricante = false;
    quint16 idFabricante = 0;
    bool temIdProduto = false;
    quint16 idProduto = 0;
    bool ocupada = false;

    // O equipamento fiscal se apresenta como um gadget serial USB.
    bool ehOEquipamento() const
    {
        return !ocupada && descricao == QLatin1String("Gadget Serial") && temIdProduto && idProduto == 0xA4A6
               && temIdFabricante && idFabricante == 0x0525;
    }
};

#endif
