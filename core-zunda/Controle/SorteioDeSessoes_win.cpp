/*
 * Windows form of sorteiaNoArquivo: a sibling ".trava" lock file, waited on for up to
 * esperaDaTravaMs, guards reading the whole file and rewriting it.
 */
#include "SorteioDeSessoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

bool SorteioDeSessoes::sorteiaNoArquivo(int *numero)
{
    QDir().mkpath(QFileInfo(m_arquivo).absolutePath());
    QLockFile trava(m_arquivo + QStringLiteral(".trava"));
    if (!trava.tryLock(esperaDaTravaMs))
        return false;
    QFile arquivo(m_arquivo);
    if (!arquivo.open(QIODevice::ReadWrite))
        return false;
    QByteArray regravado;
    *numero = sorteiaComOsDoArquivo(arquivo.readAll(), &regravado);
    // Truncating first drops old bytes when the new list is shorter.
    arquivo.resize(0);
    arquivo.write(regravado);
    return true;
}
