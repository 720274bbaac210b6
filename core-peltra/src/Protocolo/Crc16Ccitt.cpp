/*
 * Computes the CRC-16 of polynomial 0x1021, MSB first, by slicing: tables built at compile time
 * let each 16-byte block cost 16 independent lookups, and a byte-at-a-time loop finishes the tail.
 * The optional copy happens in the same pass. `continua` picks the faster implementation once and
 * then always uses it.
 */
#include "Crc16Ccitt.h"

#include <array>
#include <cstring>

namespace pbs {

namespace {

constexpr unsigned fatias = 16;
using Tabelas = std::array<std::array<quint16, 256>, fatias>;

// tabelas[k][b] é o CRC do byte b seguido de k bytes nulos: cada fatia de um bloco entra por
// uma consulta só, e o bloco inteiro custa `fatias` consultas independentes.
constexpr Tabelas geraTabelas()
{
    Tabelas t{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned crc = b << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        t[0][b] = quint16(crc);
    }
    for (unsigned k = 1; k < fatias; ++k)
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned anterior = t[k - 1][b];
            // Appending one zero byte to k-1 zeros shifts the CRC left by 8 and folds the byte
            // that leaves the top back in through t[0].
            t[k][b] = quint16((anterior << 8) ^ t[0][anterior >> 8]);
        }
    return t;
}

constexpr Tabelas tabelas = geraTabelas();

inline quint16 porByte(quint16 crc, unsigned char b)
{
    return quint16((crc << 8) ^ tabelas[0][(b ^ (crc >> 8)) & 0xFF]);
}

template<bool copiando>
quint16 fatiado(quint16 crc, const unsigned char *p, size_t n, char *copia)
{
    for (; n >= fatias; n -= fatias, p += fatias) {
        unsigned char bloco[fatias];
        std::memcpy(bloco, p, fatias);
        if (copiando) {
            std::memcpy(copia, bloco, fatias);
            copia += fatias;
        }
        // The running CRC enters as an XOR on the first two bytes, which is the same as processing
        // it as message prefix.
        bloco[0] ^= quint8(crc >> 8);
        bloco[1] ^= quint8(crc);
        unsigned novo = 0;
        // Byte i still has fatias-1-i bytes after it in the block, so it uses that table; byte 15
        // uses t[0].
        for (unsigned i = 0; i < fatias; ++i)
            novo ^= tabelas[fatias - 1 - i][bloco[i]];
        crc = quint16(novo);
    }
    if (copiando)
        std::memcpy(copia, p, n);
    for (; n > 0; --n)
        crc = porByte(crc, *p++);
    return crc;
}

} // namespace

quint16 Crc16Ccitt::portavel(quint16 crc, const char *dados, size_t tamanho, char *copia)
{
    const auto *p = reinterpret_cast<const unsigned char *>(dados);
    return copia ? fatiado<true>(crc, p, tamanho, copia) : fatiado<false>(crc, p, tamanho, nullptr);
}

quint16 Crc16Ccitt::continua(quint16 crc, const char *dados, size_t tamanho, char *copia)
{
    // A static local, so the processor check runs only on the first call.
    static const Funcao escolhida = acelerada() ? acelerada() : &Crc16Ccitt::portavel;
    return escolhida(crc, dados, tamanho, copia);
}

quint16 crc16ccitt(const char *data, size_t length)
{
    return Crc16Ccitt::continua(0, data, length);
}

} // namespace pbs
