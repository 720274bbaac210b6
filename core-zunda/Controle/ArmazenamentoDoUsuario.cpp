/*
 * Wraps QSettings opened on one group of the user settings, with plain reads and writes and with
 * encrypted values whose key sits in the same group under chaveDaCifra. The constructor creates a
 * missing file with owner-only permissions before anything is written. The destructor syncs and
 * removes any group or other permission bits. gravaSegredo and leSegredo use a temporary instance,
 * so the sync and the permission fix happen as soon as it goes out of scope.
 */
#include "ArmazenamentoDoUsuario.h"

#include "CifraDeValores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString chaveDaCifra = QStringLiteral("KEY_CRYPT");

} // namespace

ArmazenamentoDoUsuario::ArmazenamentoDoUsuario(const QString &grupo)
    : m_settings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA"))
{
    // Runs before beginGroup and before any write, so QSettings later writes into an existing file
    // whose permissions it keeps.
    criaSoDoDono(m_settings);
    m_settings.beginGroup(grupo);
}

// Os segredos ficam aqui com as chaves ao lado: o arquivo é só do dono, também o que já existia.
ArmazenamentoDoUsuario::~ArmazenamentoDoUsuario()
{
    // Syncing first makes the file exist on disk before its permissions are checked.
    m_settings.sync();
    if (!guardadoEmArquivo(m_settings))
        return;
    const QString arquivo = m_settings.fileName();
    const auto dosOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Permissions are rewritten only when some group or other bit is set; for example, mode 0644
    // becomes 0600.
    if (QFile::exists(arquivo) && (QFile::permissions(arquivo) & dosOutros))
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Um arquivo novo já nasce só do dono; a gravação das configurações mantém as permissões do que existe.
void ArmazenamentoDoUsuario::criaSoDoDono(const QSettings &settings)
{
    const QString arquivo = settings.fileName();
    // An existing file is left alone here; the destructor narrows its permissions.
    if (!guardadoEmArquivo(settings) || QFile::exists(arquivo))
        return;
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile novo(arquivo);
    // Opening for writing creates the empty file, which closes when novo goes out of scope.
    if (novo.open(QIODevice::WriteOnly))
        novo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString ArmazenamentoDoUsuario::texto(const QString &chave, const QString &padrao) const
{
    return m_settings.value(chave, padrao).toString();
}

int ArmazenamentoDoUsuario::inteiro(const QString &chave, int padrao) const
{
    return m_settings.value(chave, padrao).toInt();
}

void ArmazenamentoDoUsuario::grava(const QString &chave, const QVariant &valor)
{
    m_settings.setValue(chave, valor);
}

void ArmazenamentoDoUsuario::sorteiaChaveDaCifra()
{
    // The 32 random bits are stored as a signed int so they round-trip through the settings as an
    // int; chaveGuardada widens them.
    grava(chaveDaCifra, qint32(QRandomGenerator::system()->generate()));
}

void ArmazenamentoDoUsuario::gravaCifrado(const QString &chave, const QString &claro)
{
    CifraDeValores cifra(chaveGuardada());
    cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
    grava(chave, cifra.cifraParaTexto(claro));
}

QString ArmazenamentoDoUsuario::textoCifrado(const QString &chave, const QString &padrao) const
{
    // With either entry missing, padrao is returned without trying to decrypt.
    if (!m_settings.contains(chave) || !m_settings.contains(chaveDaCifra))
        return padrao;
    CifraDeValores cifra(chaveGuardada());
    return cifra.decifraParaTexto(m_settings.value(chave).toString());
}

// O inteiro sorteado, estendido com sinal para 64 bits.
std::uint64_t ArmazenamentoDoUsuario::chaveGuardada() const
{
    // Stored -1 becomes 0xFFFFFFFFFFFFFFFF, and stored 5 stays 5.
    return std::uint64_t(qint64(m_settings.value(chaveDaCifra).toInt()));
}

void ArmazenamentoDoUsuario::gravaSegredo(const QString &grupo, const QString &chave, const QString &claro)
{
    ArmazenamentoDoUsuario armazenamento(grupo);
    // The fresh key replaces the previous one, so only the value written next can be read back
    // with it.
    armazenamento.sorteiaChaveDaCifra();
    armazenamento.gravaCifrado(chave, claro);
}

QString ArmazenamentoDoUsuario::leSegredo(const QString &grupo, const QString &chave)
{
    // The temporary is destroyed at the end of the statement, after the value has been read.
    return ArmazenamentoDoUsuario(grupo).textoCifrado(chave);
}
