#ifndef CONFIGURACAODEREDE_H
#define CONFIGURACAODEREDE_H

#include <QByteArray>
#include <QString>

// Documento <config> de uma interface de rede: conferido na chegada e guardado numa linha só,
// com as senhas mascaradas (o emulador não se conecta a nada e não precisa delas).
class ConfiguracaoDeRede
{
public:
    struct Lan
    {
        QString tipo;
        QString ip;
        QString mascara;
        QString gateway;
        QString dns1;
        QString dns2;
    };

    // Falso quando o documento foge do padrão; `aceitaModem` admite a interface GPR1 (MF-e).
    static bool le(const QByteArray &xml, bool aceitaModem, QString *guardado);
    static QString tipoDaInterface(const QString &guardado);
    // Endereços como o status os mostra ("010.000.000.108"); em DHCP e PPPoE, os que o
    // equipamento teria recebido da rede.
    static Lan lan(const QString &guardado);
};

#endif
