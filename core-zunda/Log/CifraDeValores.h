/*
 * Declares a cipher that turns short values into a ciphered form and back, through overloads that
 * take and return either QByteArray or QString. It holds a 64-bit key, set through the constructor
 * or defineChave, together with a compression mode and an integrity mode. The default-constructed
 * object has key zero, automatic compression and checksum integrity. Callers read ultimoErro to
 * get an ErroCifra value such as a missing key, an unknown version or a failed integrity check.
 */
#ifndef CIFRADEVALORES_H
#define CIFRADEVALORES_H

#include <QByteArray>
#include <QString>

#include <cstdint>

// Cifra valores curtos antes de guardá-los nas configurações do usuário.
// Forma cifrada: versão 3, flags, e o XOR encadeado de (byte aleatório, integridade, carga).
class CifraDeValores
{
public:
    enum ModoCompressao { CompressaoAuto = 0, CompressaoSempre = 1, CompressaoNunca = 2 };
    enum ModoIntegridade { IntegridadeNenhuma = 0, IntegridadeChecksum = 1, IntegridadeHash = 2 };
    enum ErroCifra { ErroNenhum = 0, ErroSemChave = 1, ErroVersaoDesconhecida = 2, ErroIntegridade = 3 };

    CifraDeValores() = default;
    explicit CifraDeValores(std::uint64_t chave);

    void defineChave(std::uint64_t chave);
    void defineModoCompressao(ModoCompressao modo) { m_compressao = modo; }
    void defineModoIntegridade(ModoIntegridade modo) { m_integridade = modo; }
    ErroCifra ultimoErro() const { return m_ultimoErro; }

    QByteArray cifraParaBytes(const QByteArray &claro);
    QByteArray cifraParaBytes(const QString &claro);
    QString cifraParaTexto(const QString &claro);
    QString cifraParaTexto(const QByteArray &claro);

    QByteArray decifraParaBytes(const QByteArray &cifrado);
    QByteArray decifraParaBytes(const QString &cifrado);
    QString decifraParaTexto(const QString &cifrado);
    QString decifraParaTexto(const QByteArray &cifrado);

private:
    // Each flag is a separate bit, so several can be combined in one flags byte.
    enum Flags : char { FlagComprimido = 0x01, FlagCrc16 = 0x02, FlagSha1 = 0x04 };
    static constexpr char versao = 3;

    bool temChave() const;
    QByteArray bytesIntegros(const QByteArray &dados, char flags);

    std::uint64_t m_chave = 0;
    QByteArray m_bytesDaChave;
    ModoCompressao m_compressao = CompressaoAuto;
    ModoIntegridade m_integridade = IntegridadeChecksum;
    ErroCifra m_ultimoErro = ErroNenhum;
};

#endif
