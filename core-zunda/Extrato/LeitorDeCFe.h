#ifndef LEITORDECFE_H
#define LEITORDECFE_H

#include "CFeDoExtrato.h"

#include <QByteArray>
#include <QDomElement>

// Lê um CF-e emitido, de venda ou de cancelamento, como o equipamento o devolve: o XML ou o seu
// base64 (o campo da resposta). Recusa, com um texto que diz o que falta ou está errado, o que
// não é XML, o que não é CF-e, a falta de um campo sem o qual o extrato não sai e a chave de
// acesso com dígito verificador errado.
class LeitorDeCFe
{
public:
    static bool le(const QByteArray &conteudo, CFeDoExtrato *cfe, QString *erro);

private:
    static bool leVenda(const QDomElement &infCFe, CFeDoExtrato *cfe, QString *erro);
    static bool leCancelamento(const QDomElement &infCFe, CFeDoExtrato *cfe, QString *erro);
    static void leEmitente(const QDomElement &elementoEmit, CFeDoExtrato::Emitente *emitente);
    static void leItens(const QDomElement &infCFe, CFeDoExtrato *cfe);
    static void leConsumidor(const QDomElement &dest, CFeDoExtrato *cfe);
};

#endif
