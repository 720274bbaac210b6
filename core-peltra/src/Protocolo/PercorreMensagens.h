#ifndef PERCORREMENSAGENS_H
#define PERCORREMENSAGENS_H

#include "Message.h"

#include <functional>

// Passa o pedaço pelo reconhecedor, continuando de onde cada chamada parou: cada mensagem
// completa ou com erro dentro do pedaço chega a `trata`, na ordem dos bytes. O que sobrar pela
// metade fica no reconhecedor para o próximo pedaço.
void percorreMensagens(pbs::Message &reconhecedor, const QByteArray &pedaco,
                       const std::function<void(pbs::Message::ParseResult)> &trata);

// O mesmo a partir de `inicio`, mas para logo depois da mensagem em que `trata` devolve falso:
// devolve a posição onde parou (o resto fica com o chamador).
int percorreMensagensAte(pbs::Message &reconhecedor, const QByteArray &pedaco, int inicio,
                         const std::function<bool(pbs::Message::ParseResult)> &trata);

#endif
