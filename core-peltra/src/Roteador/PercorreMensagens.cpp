/*
 * Walks a whole chunk through the recognizer. Each parse call adds what it took to consumidos, and
 * every closed result goes to trata.
 */
#include "PercorreMensagens.h"

void percorreMensagens(pbs::Message &reconhecedor, const QByteArray &pedaco,
                       const std::function<void(pbs::Message::ParseResult)> &trata)
{
    int consumidos = 0;
    while (consumidos < pedaco.size()) {
        const auto resultado =
            reconhecedor.parse(pedaco.constData() + consumidos, pedaco.size() - consumidos, &consumidos);
        // The chunk ran out in the middle of a message.
        if (resultado == pbs::Message::InProgress)
            return;
        trata(resultado);
    }
}
