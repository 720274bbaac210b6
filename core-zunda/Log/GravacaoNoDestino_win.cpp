/*
 * Validates and writes a destination file on Windows. confere resolves the path, rejects empty
 * input, directories and anything it cannot write, and records whether the file already exists.
 * grava writes through QSaveFile, which replaces the target only on commit. The string overload
 * runs both steps in that order.
 */
#include "GravacaoNoDestino.h"

#include <QFileInfo>
#include <QSaveFile>

// No Windows o destino é um arquivo: comum ou novo, trocado de uma vez pelo QSaveFile.
bool GravacaoNoDestino::confere(const QString &informado, Destino *destino, QString *erro)
{
    *destino = Destino();
    destino->informado = informado;
    const QFileInfo arquivo(informado);
    destino->caminho = arquivo.absoluteFilePath();
    if (informado.isEmpty()) {
        *erro = QStringLiteral("destino vazio");
        return false;
    }
    if (arquivo.isDir()) {
        *erro = QStringLiteral("%1 é um diretório").arg(informado);
        return false;
    }
    const QFileInfo diretorio(arquivo.absolutePath());
    if ((arquivo.exists() && !arquivo.isWritable()) || !diretorio.isDir() || !diretorio.isWritable()) {
        *erro = QStringLiteral("não é possível gravar %1: sem permissão de escrita").arg(informado);
        return false;
    }
    destino->tipo = arquivo.exists() ? Destino::Tipo::Comum : Destino::Tipo::Novo;
    return true;
}

bool GravacaoNoDestino::grava(const Destino &destino, const QByteArray &bytes, QString *erro)
{
    QSaveFile arquivo(destino.caminho);
    // If open or write fails, commit is skipped and QSaveFile discards its temporary file, so the
    // old destination stays intact.
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size() && arquivo.commit())
        return true;
    *erro = arquivo.errorString();
    return false;
}

bool GravacaoNoDestino::grava(const QString &informado, const QByteArray &bytes, QString *erro)
{
    Destino destino;
    return confere(informado, &destino, erro) && grava(destino, bytes, erro);
}

bool GravacaoNoDestino::mesmoArquivo(const QString &um, const QString &outro)
{
    const QString primeiro = QFileInfo(um).canonicalFilePath();
    // A missing first file gives an empty canonical path and never matches, and the two names are
    // compared without regard to case.
    return !primeiro.isEmpty() && primeiro.compare(QFileInfo(outro).canonicalFilePath(), Qt::CaseInsensitive) == 0;
}
