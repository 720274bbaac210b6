#ifndef ESTADOTELAREDE_H
#define ESTADOTELAREDE_H

#include <QString>

// O que a página de rede guarda entre execuções. Textos começam vazios e inteiros em 0;
// os inteiros são índices das listas da página.
struct EstadoTelaRede
{
    struct InterfaceLan
    {
        int prioridade = 0;
        int tipoLan = 0;
        QString ip;
        QString mascara;
        QString dns1;
        QString dns2;
        QString gateway;
        int tipoProxy = 0;
        QString proxyIp;
        QString proxyUsuario;
        QString proxyPorta;
        QString proxySenha;
    };

    struct Modem
    {
        int prioridade = 0;
        QString telefone;
        QString apn;
        QString usuario;
        QString senha;
    };

    // "S" quando a interface está ativa, "N" quando não.
    QString interfaceCabo;
    QString interfaceWifi;
    QString interfaceModem1;
    QString interfaceModem2;

    InterfaceLan cabo;
    InterfaceLan wifi;
    QString ssid;
    int tipoSeguranca = 0;
    QString codigoAcesso;

    Modem modem1;
    Modem modem2;
};

#endif
