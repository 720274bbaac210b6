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

    // A descrição vem de fontes diferentes em cada sistema: no Windows, o nome do driver, sempre o
    // mesmo; no Linux, o nome do produto USB, que o gadget do kernel dá com a versão
    // ("Gadget Serial v2.4").
    enum class RegraDaDescricao { Exata, ComVersao };
    static RegraDaDescricao regraDoSistema();

    // O equipamento fiscal se apresenta como um gadget serial USB.
    bool ehOEquipamento(RegraDaDescricao regra = regraDoSistema()) const { return motivoDaRecusa(regra).isEmpty(); }
    // Por que a porta não é a do equipamento, para quem lê o log; vazio quando é.
    QString motivoDaRecusa(RegraDaDescricao regra = regraDoSistema()) const;
    // A porta numa linha de log: caminho, descrição, ids e se está ocupada.
    QString paraLog() const;

    static constexpr quint16 fabricanteDoEquipamento = 0x0525;
    static constexpr quint16 produtoDoEquipamento = 0xA4A6;
    static bool descricaoDoEquipamento(const QString &descricao, RegraDaDescricao regra);
};

#endif
