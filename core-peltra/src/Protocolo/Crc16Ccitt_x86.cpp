#include "Crc16Ccitt.h"

#include <immintrin.h>

// Dobramento do CRC com multiplicação sem transporte (PCLMULQDQ), escolhido em tempo de execução:
// as funções abaixo só rodam depois de `acelerada()` confirmar que o processador as suporta.
#define ALVO_CLMUL __attribute__((target("pclmul,ssse3")))

namespace pbs {

namespace {

// x^k mod P, com P = x^16 + x^12 + x^5 + 1.
constexpr long long xElevadoModP(unsigned k)
{
    unsigned r = 1;
    for (unsigned i = 0; i < k; ++i) {
        r <<= 1;
        if (r & 0x10000)
            r ^= 0x11021;
    }
    return r;
}

// Um acumulador de 128 bits A equivale, módulo P, aos bytes que já absorveu. Andar d bits
// adiante é A·x^d = Aalto·x^(d+64) + Abaixo·x^d; cada metade multiplica uma constante de 16 bits.
template<unsigned d>
ALVO_CLMUL inline __m128i constantesDeDobra()
{
    constexpr long long alta = xElevadoModP(d + 64), baixa = xElevadoModP(d);
    return _mm_set_epi64x(alta, baixa);
}

ALVO_CLMUL inline __m128i dobra(__m128i acumulador, __m128i constantes)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(acumulador, constantes, 0x11),
                         _mm_clmulepi64_si128(acumulador, constantes, 0x00));
}

// O CRC não é refletido: o primeiro byte do bloco é o coeficiente mais alto do polinômio.
ALVO_CLMUL inline __m128i emOrdemDoPolinomio(__m128i v)
{
    return _mm_shuffle_epi8(v, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

template<bool copiando>
ALVO_CLMUL inline __m128i carrega(const char *origem, char *destino, size_t deslocamento)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(origem + deslocamento));
    if (copiando)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(destino + deslocamento), v);
    return emOrdemDoPolinomio(v);
}

constexpr size_t faixas = 4;
constexpr size_t bytesPorVolta = faixas * 16;

template<bool copiando>
ALVO_CLMUL quint16 dobrado(quint16 crc, const char *dados, size_t tamanho, char *copia)
{
    if (tamanho < 2 * bytesPorVolta)
        return Crc16Ccitt::portavel(crc, dados, tamanho, copia);

    const char *p = dados;
    const char *const fim = dados + tamanho;
    char *destino = copia; // anda junto com p quando copiando

    // CRC inicial c: equivale a somar c·x^(8n) à mensagem, isto é, c nos dois primeiros bytes.
    __m128i a[faixas];
#pragma GCC unroll 16
    for (size_t i = 0; i < faixas; ++i)
        a[i] = carrega<copiando>(p, destino, 16 * i);
    a[0] = _mm_xor_si128(a[0], _mm_set_epi64x(static_cast<long long>(quint64(crc) << 48), 0));
    p += bytesPorVolta;
    destino += copiando ? bytesPorVolta : 0;

    const __m128i umaVolta = constantesDeDobra<8 * bytesPorVolta>();
    for (; fim - p >= ptrdiff_t(bytesPorVolta); p += bytesPorVolta, destino += copiando ? bytesPorVolta : 0)
#pragma GCC unroll 16
        for (size_t i = 0; i < faixas; ++i)
            a[i] = _mm_xor_si128(dobra(a[i], umaVolta), carrega<copiando>(p, destino, 16 * i));

    const __m128i umBloco = constantesDeDobra<128>();
    __m128i total = a[0];
#pragma GCC unroll 16
    for (size_t i = 1; i < faixas; ++i)
        total = _mm_xor_si128(dobra(total, umBloco), a[i]);
    for (; fim - p >= 16; p += 16, destino += copiando ? 16 : 0)
        total = _mm_xor_si128(dobra(total, umBloco), carrega<copiando>(p, destino, 0));

    // CRC dos 16 bytes do acumulador (com valor inicial 0) = A·x^16 mod P = CRC do que ele absorveu.
    alignas(16) char acumulado[16];
    _mm_store_si128(reinterpret_cast<__m128i *>(acumulado), emOrdemDoPolinomio(total));
    const quint16 parcial = Crc16Ccitt::portavel(0, acumulado, sizeof acumulado, nullptr);
    return Crc16Ccitt::portavel(parcial, p, size_t(fim - p), destino);
}

ALVO_CLMUL quint16 acelerado(quint16 crc, const char *dados, size_t tamanho, char *copia)
{
    return copia ? dobrado<true>(crc, dados, tamanho, copia) : dobrado<false>(crc, dados, tamanho, nullptr);
}

} // namespace

Crc16Ccitt::Funcao Crc16Ccitt::acelerada()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3"))
        return &acelerado;
    return nullptr;
}

} // namespace pbs
