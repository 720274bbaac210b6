/*
 * Turns port-search and open failures into level-3 log lines that say why no port was chosen or
 * why opening failed. Every report passes through registra, which drops a report identical to the
 * previous one. Repeated retries with an unchanged situation therefore log it once.
 */
#include "RelatoDaBusca.h"

#include "Loga.h"

#include <QCoreApplication>
#include <QFileInfo>

RelatoDaBusca::RelatoDaBusca(const QString &contexto)
    : m_contexto(contexto)
{
}

void RelatoDaBusca::semEscolha(const QList<PortaSerialEncontrada> &presentes)
{
    // The summary line always comes first, then one line per present port, then any device seen on
    // USB without a serial port.
    QStringList linhas{QStringLiteral("Falha abrindo serial: nenhuma porta é a do equipamento (USB 0525:a4a6, "
                                      "\"Gadget Serial\")")};
    if (presentes.isEmpty())
        linhas << QStringLiteral("Nenhuma porta serial presente");
    for (const PortaSerialEncontrada &porta : presentes)
        linhas << QStringLiteral("Porta %1 não escolhida: %2").arg(porta.paraLog(), porta.motivoDaRecusa());
    registra(linhas + equipamentosSemPorta());
}

void RelatoDaBusca::falhaAoAbrir(const QString &caminho, QSerialPort::SerialPortError erro, const QString &textoDoErro)
{
    registra({QStringLiteral("Falha abrindo serial: %1: %2").arg(caminho, motivoDaFalha(caminho, erro, textoDoErro))});
}

// Causes are tried in order: device gone, file permissions, other processes holding the path, Qt's
// permission error, and finally Qt's own text. This process is left out of the holders, so its own
// handle is never blamed.
QString RelatoDaBusca::motivoDaFalha(const QString &caminho, QSerialPort::SerialPortError erro,
                                     const QString &textoDoErro) const
{
    const QFileInfo porta(caminho);
    if (erro == QSerialPort::DeviceNotFoundError || !porta.exists())
        return QStringLiteral("a porta sumiu (equipamento desconectado?)");
    if (!porta.isReadable() || !porta.isWritable()) {
        const DispositivosDoSistema::No no = m_dispositivos.no(caminho);
        // The mode prints as four octal digits, e.g. 432 becomes 0660.
        return QStringLiteral("sem permissão (grupo %1, modo %2): o serviço abre a porta pelo grupo dialout, com "
                              "leitura e escrita para o grupo, como a regra do udev %3 a deixa")
            .arg(no.grupo, QString::number(no.modo, 8).rightJustified(4, QLatin1Char('0')),
                 DispositivosDoSistema::regraDoEquipamento());
    }
    QStringList donos;
    const auto processos = m_dispositivos.processosComAberto(caminho);
    for (const DispositivosDoSistema::Processo &processo : processos)
        if (processo.pid != QCoreApplication::applicationPid())
            donos << QStringLiteral("%1 (%2)").arg(processo.pid).arg(processo.nome);
    if (!donos.isEmpty())
        return QStringLiteral("ocupada pelo processo %1").arg(donos.join(QStringLiteral(", ")));
    if (erro == QSerialPort::PermissionError)
        return QStringLiteral("ocupada por outro programa (%1)").arg(textoDoErro);
    return textoDoErro;
}

// O dispositivo USB presente sem porta serial: nenhum driver usb-serial o tomou.
QStringList RelatoDaBusca::equipamentosSemPorta() const
{
    QStringList linhas;
    const auto dispositivos =
        m_dispositivos.usb(PortaSerialEncontrada::fabricanteDoEquipamento, PortaSerialEncontrada::produtoDoEquipamento);
    for (const DispositivosDoSistema::DispositivoUsb &usb : dispositivos) {
        // A device already bound to a tty is not a problem and is skipped.
        if (!usb.tty.isEmpty())
            continue;
        linhas << QStringLiteral("Equipamento USB 0525:a4a6 presente em %1 sem porta serial (%2): a regra do udev %3 "
                                 "liga a ele o driver usb-serial genérico; confira se ela está instalada e rode "
                                 "\"udevadm control --reload-rules && udevadm trigger\"")
                      .arg(usb.caminho,
                           usb.drivers.isEmpty() ? QStringLiteral("sem driver")
                                                 : QStringLiteral("driver %1").arg(usb.drivers.join(QLatin1Char(','))),
                           DispositivosDoSistema::regraDoEquipamento());
    }
    return linhas;
}

// The whole list is compared, so a change in any line, such as a new port, logs the full report
// again.
void RelatoDaBusca::registra(const QStringList &linhas)
{
    if (linhas == m_ultimo)
        return;
    m_ultimo = linhas;
    for (const QString &linha : linhas)
        loga(3, m_contexto, linha);
}
