#ifndef CONFERENCIADOCODIGO_H
#define CONFERENCIADOCODIGO_H

#include "TiposDeConsulta.h"

#include <QString>

// A conferência do código de ativação antes de ele ir ao equipamento: de 8 a 32 letras ou
// algarismos, igual à confirmação. A mesma para a janela e para a linha de comando.
class ConferenciaDoCodigo
{
public:
    // Sem falha, verdadeiro; com falha, o passo que a diz vai em *falha.
    static bool confere(const QString &codigo, const QString &confirmacao, PASSOS_EXECUCAO *falha);
};

#endif
