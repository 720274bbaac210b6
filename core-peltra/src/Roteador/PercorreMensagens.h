#ifndef PERCORREMENSAGENS_H
#define PERCORREMENSAGENS_H

#include "Message.h"

#include <functional>

// Passa o pedaço inteiro pelo reconhecedor, continuando de onde cada chamada parou: cada mensagem
// completa ou com erro dentro do pedaço chega a `trata`, na ordem dos bytes. O que sobrar pela
// metade fica no reconhecedor para o próximo pedaço.
void percorreMensagens(pbs::Message &reconhecedor, const QByteArray &pedaco,
                       const std::function<void(pbs::Message::ParseResult)> &trata);

#endif
