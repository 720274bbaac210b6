/*
 * Feeds a chunk to the recognizer in a loop, and each parse call moves the shared position
 * forward. The plain walk is the bounded walk started at 0 with a handler that never stops it.
 */
#include "PercorreMensagens.h"

void percorreMensagens(pbs::Message &reconhecedor, const QByteArray &pedaco,
                       const std::function<void(pbs::Message::ParseResult)> &trata)
{
    percorreMensagensAte(reconhecedor, pedaco, 0, [&trata](pbs::Message::ParseResult resultado) {
        trata(resultado);
        return true;
    });
}

int percorreMensagensAte(pbs::Message &reconhecedor, const QByteArray &pedaco, int inicio,
                         const std::function<bool(pbs::Message::ParseResult)> &trata)
{
    int consumidos = inicio;
    while (consumidos < pedaco.size()) {
        const auto resultado =
            reconhecedor.parse(pedaco.constData() + consumidos, pedaco.size() - consumidos, &consumidos);
        // InProgress means parse took the rest of the chunk, so there is nothing left to walk.
        if (resultado == pbs::Message::InProgress || !trata(resultado))
            break;
    }
    return consumidos;
}
