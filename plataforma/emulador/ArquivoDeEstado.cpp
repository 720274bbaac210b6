/*
 * Loads and saves the equipment state as one JSON object at a fixed path. carrega separates three
 * cases: a missing file (Novo), a file that cannot be read or turned into a state (Danificado,
 * with the reason in *erro), and success (Carregado). grava writes the whole state through
 * QSaveFile, so a failed save leaves the previous file in place.
 */
#include "ArquivoDeEstado.h"

#include "EstadoDoEquipamento.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

ArquivoDeEstado::ArquivoDeEstado(QString caminho)
    : m_caminho(std::move(caminho))
{
}

ArquivoDeEstado::Leitura ArquivoDeEstado::carrega(EstadoDoEquipamento *estado, QString *erro) const
{
    QFile arquivo(m_caminho);
    // A missing file is not an error: *erro stays untouched and the caller starts from a new
    // state.
    if (!arquivo.exists())
        return Leitura::Novo;
    if (!arquivo.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("não foi possível ler %1: %2").arg(m_caminho, arquivo.errorString());
        return Leitura::Danificado;
    }
    QJsonParseError problema{};
    const QJsonDocument documento = QJsonDocument::fromJson(arquivo.readAll(), &problema);
    QString motivo;
    // The checks run in order: parse error, then non-object, then deJson. A false from deJson
    // falls through with the reason it put in motivo.
    if (problema.error != QJsonParseError::NoError)
        motivo = problema.errorString();
    else if (!documento.isObject())
        motivo = QStringLiteral("o conteúdo não é um objeto JSON");
    else if (EstadoDoEquipamento::deJson(documento.object(), estado, &motivo))
        return Leitura::Carregado;
    *erro = QStringLiteral("arquivo de estado %1 danificado: %2").arg(m_caminho, motivo);
    return Leitura::Danificado;
}

bool ArquivoDeEstado::grava(const EstadoDoEquipamento &estado, QString *erro) const
{
    QSaveFile arquivo(m_caminho);
    // Só o dono lê: o arquivo guarda a vinculação e o resumo do código de ativação.
    const bool gravado = arquivo.open(QIODevice::WriteOnly)
                         && arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && arquivo.write(QJsonDocument(estado.paraJson()).toJson(QJsonDocument::Compact)) >= 0
                         && arquivo.commit();
    // The message uses the error of whichever step failed: opening, permissions, writing or
    // commit.
    if (!gravado)
        *erro = QStringLiteral("não foi possível gravar %1: %2").arg(m_caminho, arquivo.errorString());
    return gravado;
}
