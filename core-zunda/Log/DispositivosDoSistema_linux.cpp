/*
 * Answers the Linux queries by reading sysfs, the udev database, etc/group and proc as plain files
 * beneath the chosen root. usb matches each device's id files and gathers its interfaces, no stats
 * the node and names its group, and propriedadesDoUdev goes from the tty's number to its udev
 * record. A missing or unreadable file gives an empty result, not an error.
 */
#include "DispositivosDoSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>

namespace {

// Only the first line, trimmed; a file that cannot be opened gives an empty string, which callers
// treat as absent.
QString leLinha(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
}

// Keeps the entries whose whole name parses as a number, the process ids; "self" and other names
// are dropped.
QStringList processos(const QString &proc)
{
    QStringList pids;
    const QStringList entradas = QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entrada : entradas) {
        bool numero = false;
        entrada.toLongLong(&numero);
        if (numero)
            pids << entrada;
    }
    return pids;
}

} // namespace

bool DispositivosDoSistema::aplicavel()
{
    return true;
}

// As interfaces de um dispositivo aparecem ao lado dele ("1-1:1.0"); a porta de um driver
// usb-serial fica na interface ("ttyUSB0"), a do cdc-acm em tty/ ("tty/ttyACM0").
QList<DispositivosDoSistema::DispositivoUsb> DispositivosDoSistema::usb(quint16 fabricante, quint16 produto) const
{
    // Both ids as four lowercase hex digits: 0x0403 and 0x6001 give "0403:6001".
    const QString id = QStringLiteral("%1:%2").arg(fabricante, 4, 16, QLatin1Char('0')).arg(produto, 4, 16, QLatin1Char('0'));
    const QDir dispositivos(naRaiz(QStringLiteral("/sys/bus/usb/devices")));
    const QStringList nomes = dispositivos.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QList<DispositivoUsb> achados;
    for (const QString &nome : nomes) {
        const QString lido = leLinha(dispositivos.filePath(nome + QStringLiteral("/idVendor"))) + QLatin1Char(':')
                             + leLinha(dispositivos.filePath(nome + QStringLiteral("/idProduct")));
        // Lowercased in case the files use uppercase digits; an entry without idVendor reads as
        // ":" and never matches.
        if (lido.toLower() != id)
            continue;
        DispositivoUsb dispositivo;
        // Reported under the real /sys path rather than the root.
        dispositivo.caminho = QStringLiteral("/sys/bus/usb/devices/") + nome;
        // Interfaces are the sibling entries named device plus colon, such as "1-1:1.0" for "1-1".
        for (const QString &interface : nomes) {
            if (!interface.startsWith(nome + QLatin1Char(':')))
                continue;
            const QDir dir(dispositivos.filePath(interface));
            const QString driver = QFileInfo(QFile::symLinkTarget(dir.filePath(QStringLiteral("driver")))).fileName();
            if (!driver.isEmpty())
                dispositivo.drivers << driver;
            // A tty directory in the interface itself or inside its tty subdirectory; only the
            // first found across all interfaces is kept.
            const QStringList ttys = dir.entryList({QStringLiteral("tty?*")}, QDir::Dirs | QDir::NoDotAndDotDot)
                                     + QDir(dir.filePath(QStringLiteral("tty"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (dispositivo.tty.isEmpty() && !ttys.isEmpty())
                dispositivo.tty = ttys.first();
        }
        achados << dispositivo;
    }
    return achados;
}

DispositivosDoSistema::No DispositivosDoSistema::no(const QString &caminho) const
{
    No no;
    no.caminho = caminho;
    struct stat dados {};
    if (::stat(QFile::encodeName(naRaiz(no.caminho)).constData(), &dados) != 0)
        return no;
    no.existe = true;
    // Keeps permission, setuid, setgid and sticky bits, dropping the file type.
    no.modo = dados.st_mode & 07777;
    // O nome do grupo vem do etc/group da raiz; o do sistema, só quando a raiz é a dele.
    QFile grupos(naRaiz(QStringLiteral("/etc/group")));
    if (grupos.open(QIODevice::ReadOnly)) {
        while (!grupos.atEnd()) {
            const QStringList campos = QString::fromUtf8(grupos.readLine()).trimmed().split(QLatin1Char(':'));
            // The third field is the numeric gid; the emptiness check stops an empty field, which
            // toUInt reads as 0, from matching gid 0.
            if (campos.size() >= 3 && campos.at(2).toUInt() == dados.st_gid && !campos.at(2).isEmpty()) {
                no.grupo = campos.at(0);
                break;
            }
        }
    }
    // The system's group database is used only for the real root, so a test tree never gets host
    // names.
    if (no.grupo.isEmpty() && QDir::cleanPath(m_raiz) == QLatin1String("/")) {
        if (const group *g = ::getgrgid(dados.st_gid))
            no.grupo = QString::fromLocal8Bit(g->gr_name);
    }
    if (no.grupo.isEmpty())
        no.grupo = QString::number(dados.st_gid);
    return no;
}

// O banco do udev guarda as propriedades do nó pelo número dele ("c188:0").
QMap<QString, QString> DispositivosDoSistema::propriedadesDoUdev(const QString &tty) const
{
    QMap<QString, QString> propriedades;
    // The dev file holds major:minor, such as "188:0", giving the database file "c188:0".
    const QString numero = leLinha(naRaiz(QStringLiteral("/sys/class/tty/%1/dev").arg(tty)));
    if (numero.isEmpty())
        return propriedades;
    QFile banco(naRaiz(QStringLiteral("/run/udev/data/c") + numero));
    if (!banco.open(QIODevice::ReadOnly))
        return propriedades;
    while (!banco.atEnd()) {
        const QString linha = QString::fromUtf8(banco.readLine()).trimmed();
        // Only "E:" lines are kept: "E:ID_VENDOR=x" becomes key "ID_VENDOR", value "x"; a line
        // with nothing before "=" is skipped.
        if (!linha.startsWith(QLatin1String("E:")))
            continue;
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual > 2)
            propriedades.insert(linha.mid(2, igual - 2), linha.mid(igual + 1));
    }
    return propriedades;
}

QList<DispositivosDoSistema::Processo> DispositivosDoSistema::processosComAberto(const QString &caminho) const
{
    QList<Processo> achados;
    const QString proc = naRaiz(QStringLiteral("/proc"));
    // Quem abriu pelo link (/dev/equipamento-fiscal-0) aparece com o nó.
    const QString canonico = QFileInfo(caminho).canonicalFilePath();
    const QString alvo = canonico.isEmpty() ? caminho : canonico;
    for (const QString &pid : processos(proc)) {
        const QDir descritores(proc + QLatin1Char('/') + pid + QStringLiteral("/fd"));
        // fd entries are symlinks, hence System; an fd directory that cannot be read lists nothing
        // and the process is skipped.
        const QStringList fds = descritores.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            const QString aberto = QFile::symLinkTarget(descritores.filePath(fd));
            if (aberto == caminho || aberto == alvo) {
                achados << Processo{pid.toLongLong(), leLinha(proc + QLatin1Char('/') + pid + QStringLiteral("/comm"))};
                break;
            }
        }
    }
    return achados;
}

bool DispositivosDoSistema::processoRodando(const QString &nome) const
{
    const QString proc = naRaiz(QStringLiteral("/proc"));
    for (const QString &pid : processos(proc))
        if (leLinha(proc + QLatin1Char('/') + pid + QStringLiteral("/comm")) == nome)
            return true;
    return false;
}
