#ifndef CRC16CCITT_H
#define CRC16CCITT_H

#include <QtGlobal>

#include <cstddef>

namespace pbs {

// Palavra de verificação do corpo das mensagens: CRC-16 de polinômio 0x1021, valor inicial 0,
// bits do mais significativo para o menos, sem reflexão e sem XOR final (XMODEM).
quint16 crc16ccitt(const char *data, size_t length);

// O mesmo CRC calculado por partes. Com `copia` não nula os bytes também são copiados para lá
// na mesma passada: quem monta ou recebe um corpo lê cada byte uma vez só.
class Crc16Ccitt
{
public:
    using Funcao = quint16 (*)(quint16 crc, const char *dados, size_t tamanho, char *copia);

    // Usa a implementação mais rápida que o processador oferece, escolhida na primeira chamada.
    static quint16 continua(quint16 crc, const char *dados, size_t tamanho, char *copia = nullptr);

    // Fatiamento por 16 bytes com tabelas; serve em qualquer processador.
    static quint16 portavel(quint16 crc, const char *dados, size_t tamanho, char *copia);

    // Dobramento com multiplicação sem transporte; nulo quando o processador não a tem.
    static Funcao acelerada();
};

} // namespace pbs

#endif
