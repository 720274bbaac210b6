#include "Crc16Ccitt.h"

namespace pbs {

// Processadores sem caminho acelerado ficam com o fatiamento por tabelas.
Crc16Ccitt::Funcao Crc16Ccitt::acelerada()
{
    return nullptr;
}

} // namespace pbs
