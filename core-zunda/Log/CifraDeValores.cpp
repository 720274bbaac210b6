/*
 * Encodes and decodes byte values with a 64-bit key. The output is a version byte, a flags byte
 * and a body. The body is one random byte, an optional CRC-16 or SHA-1 of the payload, and the
 * payload, compressed when configured; it is XORed with the key bytes and chained to the previous
 * ciphertext byte. Decryption reverses the chain, drops the random byte, checks and strips the
 * digest, then decompresses, with m_ultimoErro recording the outcome. The QString and Base64
 * overloads wrap the byte versions using UTF-8 and Latin-1.
 */
#include "CifraDeValores.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

constexpr int tamanhoCrc16 = 2;
constexpr int tamanhoSha1 = 20;

QByteArray crc16(const QByteArray &dados)
{
    QByteArray bytes(tamanhoCrc16, Qt::Uninitialized);
    // Stores the qChecksum result high byte first, so both directions compare the same two bytes.
    qToBigEndian<quint16>(qChecksum(dados.constData(), uint(dados.size())), bytes.data());
    return bytes;
}

QByteArray sha1(const QByteArray &dados)
{
    return QCryptographicHash::hash(dados, QCryptographicHash::Sha1);
}

} // namespace

CifraDeValores::CifraDeValores(std::uint64_t chave)
{
    defineChave(chave);
}

void CifraDeValores::defineChave(std::uint64_t chave)
{
    m_chave = chave;
    // Key bytes are little-endian: byte i holds bits 8i to 8i+7 of chave.
    m_bytesDaChave.resize(8);
    for (int i = 0; i < 8; ++i)
        m_bytesDaChave[i] = char((chave >> (8 * i)) & 0xFF);
}

bool CifraDeValores::temChave() const
{
    // Empty key bytes mean defineChave has not run.
    if (!m_bytesDaChave.isEmpty())
        return true;
    qWarning("No key set.");
    return false;
}

QByteArray CifraDeValores::cifraParaBytes(const QByteArray &claro)
{
    if (!temChave()) {
        m_ultimoErro = ErroSemChave;
        return QByteArray();
    }

    char flags = 0;
    QByteArray carga = claro;
    if (m_compressao != CompressaoNunca) {
        const QByteArray comprimido = qCompress(claro, 9);
        // CompressaoSempre keeps the compressed form even when it is larger; otherwise compression
        // is kept only if strictly smaller. The flag tells decryption to uncompress.
        if (m_compressao == CompressaoSempre || comprimido.size() < claro.size()) {
            carga = comprimido;
            flags |= FlagComprimido;
        }
    }

    // Through the chaining, this random first byte changes every following ciphertext byte, so
    // equal inputs give different outputs. Decryption drops it.
    QByteArray buffer(1, char(QRandomGenerator::global()->generate() & 0xFF));
    if (m_integridade == IntegridadeChecksum) {
        flags |= FlagCrc16;
        buffer += crc16(carga);
    } else if (m_integridade == IntegridadeHash) {
        flags |= FlagSha1;
        buffer += sha1(carga);
    }
    buffer += carga;

    char anterior = 0;
    for (int i = 0; i < buffer.size(); ++i) {
        // c[i] = p[i] ^ key[i % 8] ^ c[i-1], with c[-1] = 0. Decryption therefore needs the
        // previous ciphertext byte, not the previous plaintext byte.
        buffer[i] = char(buffer[i] ^ m_bytesDaChave[i % 8] ^ anterior);
        anterior = buffer[i];
    }

    m_ultimoErro = ErroNenhum;
    // Version and flags stay outside the chain, so decryption can read them first.
    return QByteArray(1, versao) + flags + buffer;
}

QByteArray CifraDeValores::decifraParaBytes(const QByteArray &cifrado)
{
    if (!temChave()) {
        m_ultimoErro = ErroSemChave;
        return QByteArray();
    }
    // Input shorter than version, flags and the random byte returns empty.
    if (cifrado.size() < 3)
        return QByteArray();
    if (cifrado.at(0) != versao) {
        m_ultimoErro = ErroVersaoDesconhecida;
        qWarning("Invalid version or not a cyphertext.");
        return QByteArray();
    }

    const char flags = cifrado.at(1);
    QByteArray dados = cifrado.mid(2);
    char anterior = 0;
    for (int i = 0; i < dados.size(); ++i) {
        const char cifradoAqui = dados[i];
        dados[i] = char(cifradoAqui ^ anterior ^ m_bytesDaChave[i % 8]);
        // The received byte is kept because the chain was built on ciphertext.
        anterior = cifradoAqui;
    }
    // Drops the random byte.
    dados.remove(0, 1);

    // bytesIntegros resets m_ultimoErro, so the test below sees only its result.
    dados = bytesIntegros(dados, flags);
    if (m_ultimoErro == ErroIntegridade)
        return QByteArray();
    if (flags & FlagComprimido)
        dados = qUncompress(dados);

    m_ultimoErro = ErroNenhum;
    return dados;
}

// Confere e retira os dados de integridade; marca ErroIntegridade quando não conferem.
QByteArray CifraDeValores::bytesIntegros(const QByteArray &dados, char flags)
{
    m_ultimoErro = ErroNenhum;
    int tamanho = 0;
    // CRC-16 takes precedence when both flags are set. With neither flag, the data comes back
    // unchanged.
    QByteArray (*resumo)(const QByteArray &) = nullptr;
    if (flags & FlagCrc16) {
        tamanho = tamanhoCrc16;
        resumo = crc16;
    } else if (flags & FlagSha1) {
        tamanho = tamanhoSha1;
        resumo = sha1;
    } else {
        return dados;
    }

    const QByteArray resto = dados.mid(tamanho);
    // The digest is the first tamanho bytes and covers the payload while still compressed, as
    // cifraParaBytes computed it.
    if (dados.size() < tamanho || dados.left(tamanho) != resumo(resto)) {
        m_ultimoErro = ErroIntegridade;
        return QByteArray();
    }
    return resto;
}

QByteArray CifraDeValores::cifraParaBytes(const QString &claro)
{
    return cifraParaBytes(claro.toUtf8());
}

QString CifraDeValores::cifraParaTexto(const QString &claro)
{
    return cifraParaTexto(claro.toUtf8());
}

QString CifraDeValores::cifraParaTexto(const QByteArray &claro)
{
    // Base64 output is ASCII, so the Latin-1 conversion is exact; the QString decifraParaBytes
    // reverses it with toLatin1 and fromBase64.
    return QString::fromLatin1(cifraParaBytes(claro).toBase64());
}

QByteArray CifraDeValores::decifraParaBytes(const QString &cifrado)
{
    return decifraParaBytes(QByteArray::fromBase64(cifrado.toLatin1()));
}

QString CifraDeValores::decifraParaTexto(const QString &cifrado)
{
    return QString::fromUtf8(decifraParaBytes(cifrado));
}

QString CifraDeValores::decifraParaTexto(const QByteArray &cifrado)
{
    return QString::fromUtf8(decifraParaBytes(cifrado));
}
