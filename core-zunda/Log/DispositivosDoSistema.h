#ifndef DISPOSITIVOSDOSISTEMA_H
#define DISPOSITIVOSDOSISTEMA_H

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// O que o sistema diz de um dispositivo USB serial: o dispositivo, os drivers ligados a ele, a
// porta (tty), o nó em /dev com grupo e modo, as propriedades que o udev lhe deu e os processos
// que o têm aberto. Tudo é lido abaixo de uma raiz: "/" de fábrica, ou ZUNDA_RAIZ_DO_SISTEMA, por
// onde um teste aponta uma árvore montada (sys/, dev/, run/udev/data/, etc/group, proc/).
class DispositivosDoSistema
{
public:
    struct DispositivoUsb
    {
        QString caminho;      // no sysfs, como o sistema o mostra ("/sys/bus/usb/devices/1-1")
        QStringList drivers;  // os ligados às interfaces dele
        QString tty;          // "ttyUSB0"; vazio sem porta
    };
    struct No
    {
        QString caminho;  // "/dev/ttyUSB0"
        bool existe = false;
        QString grupo;
        uint modo = 0;    // só os bits de permissão
    };
    struct Processo
    {
        qint64 pid = 0;
        QString nome;
    };

    DispositivosDoSistema();
    explicit DispositivosDoSistema(const QString &raiz);

    // Falso onde não há sysfs nem udev (Windows): quem verifica diz que não se aplica.
    static bool aplicavel();
    // A regra do udev que o pacote instala para o equipamento: driver, grupo, modo e o aviso ao
    // ModemManager.
    static QString regraDoEquipamento() { return QStringLiteral("60-zunda-equipamento.rules"); }

    QList<DispositivoUsb> usb(quint16 fabricante, quint16 produto) const;
    // O nó de um caminho em /dev ("/dev/ttyUSB0").
    No no(const QString &caminho) const;
    QMap<QString, QString> propriedadesDoUdev(const QString &tty) const;
    // Só os processos que este usuário pode ver.
    QList<Processo> processosComAberto(const QString &caminho) const;
    bool processoRodando(const QString &nome) const;

private:
    QString naRaiz(const QString &caminho) const;

    QString m_raiz;
};

#endif
