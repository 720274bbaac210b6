/*
 * Reads Linux /proc for a given pid. It counts the entries in the fd directory and parses KiB
 * values from lines of the status file.
 */
#include "MedidasDoProcesso.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <unistd.h>

namespace MedidasDoProcesso {

int descritoresAbertos(qint64 pid)
{
    DIR *diretorio = opendir(QByteArray("/proc/" + QByteArray::number(pid) + "/fd").constData());
    if (!diretorio)
        return -1;
    int quantos = 0;
    while (const dirent *entrada = readdir(diretorio)) {
        // Skips "." and "..". The descriptor entries themselves are numeric names.
        if (entrada->d_name[0] != '.')
            ++quantos;
    }
    closedir(diretorio);
    // O próprio diretório aberto aparece na lista quando o processo é este.
    return pid == qint64(getpid()) ? quantos - 1 : quantos;
}

namespace {

qint64 linhaDoStatusKiB(qint64 pid, const QByteArray &nome)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n')) {
        if (linha.startsWith(nome))
            return linha.mid(nome.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

qint64 memoriaResidenteKiB(qint64 pid)
{
    return linhaDoStatusKiB(pid, "VmRSS:");
}

qint64 maiorMemoriaResidenteKiB(qint64 pid)
{
    return linhaDoStatusKiB(pid, "VmHWM:");
}

} // namespace MedidasDoProcesso
