/*
 * Keeps a symbolic link at a fixed path pointing at the port. cria swaps it in under a temporary
 * name and records path and target. The destructor removes the link only if it still points at the
 * recorded target.
 */
#include "LinkDaPorta.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

LinkDaPorta::~LinkDaPorta()
{
    // Nothing was recorded because cria never succeeded, so there is no link of ours to remove.
    if (m_caminho.isEmpty())
        return;
    std::error_code erro;
    // On failure read_symlink returns an empty path, which never matches the target. A link
    // repointed elsewhere in the meantime is also left alone.
    if (fs::read_symlink(m_caminho.toStdString(), erro) == fs::path(m_alvo.toStdString()))
        fs::remove(m_caminho.toStdString(), erro);
}

bool LinkDaPorta::cria(const QString &caminho, const QString &alvo, QString *erro)
{
    const QFileInfo existente(caminho);
    if (existente.exists() && !existente.isSymLink()) {
        *erro = QStringLiteral("%1 já existe e não é um link simbólico").arg(caminho);
        return false;
    }
    // Cria ao lado e renomeia por cima: quem abre o link nunca o encontra ausente.
    const fs::path provisorio = caminho.toStdString() + ".novo";
    std::error_code problema;
    // Clears anything left at the temporary name, since create_symlink fails when its destination
    // exists. Its error is ignored here.
    fs::remove(provisorio, problema);
    fs::create_symlink(alvo.toStdString(), provisorio, problema);
    if (!problema)
        fs::rename(provisorio, caminho.toStdString(), problema);
    if (problema) {
        std::error_code ignorado;
        fs::remove(provisorio, ignorado);
        *erro = QStringLiteral("não foi possível criar o link %1: %2").arg(caminho, QString::fromStdString(problema.message()));
        return false;
    }
    // Recorded only after the rename succeeds, so the destructor never touches a link this object
    // did not make.
    m_caminho = caminho;
    m_alvo = alvo;
    return true;
}
