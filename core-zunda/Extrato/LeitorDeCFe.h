#ifndef LEITORDECFE_H
#define LEITORDECFE_H

#include "CFeDoExtrato.h"

#include <QByteArray>
#include <QDomElement>

// Lê um CF-e emitido, de venda ou de cancelamento, como o equipamento o devolve: o XML ou o seu
// base64 (o campo da resposta). Recusa, com um texto que diz o que falta ou está errado, o que
// não é UTF-8, o que não é XML, o que não é CF-e, o que passa dos limites do próprio equipamento
// (tamanho, itens, aninhamento, DTD), a falta de um campo sem o qual o extrato não sai e a chave
// de acesso com dígito verificador errado.
class LeitorDeCFe
{
public:
    static constexpr int tamanhoMaximoDoXml = 1500 * 1024;
    static constexpr int maximoDeItens = 500;
    static constexpr int profundidadeMaxima = 32;

    static bool le(const QByteArray &conteudo, CFeDoExtrato *cfe, QString *erro);
    // O conteúdo de um arquivo de CF-e, sem ler mais do que um CF-e em base64 pode ter.
    static bool leArquivo(const QString &caminho, QByteArray *conteudo, QString *erro);

    // O QR code da venda cancelada leva a assinatura da própria venda, que só o CF-e dela traz.
    // Falso, com o motivo, quando `venda` não é o CF-e de venda que `cancelamento` cancela.
    static bool leVendaCancelada(const QByteArray &venda, CFeDoExtrato *cancelamento, QString *erro);
    // Procura a venda ao lado do arquivo do cancelamento, com o nome que o vender, o cancelar e o
    // diálogo de venda dão ao CF-e; sem ela, o motivo fica em documento.semQrCode.
    static void procuraVendaAoLado(const QString &arquivoDoCancelamento, CFeDoExtrato *cancelamento);
    static QString nomeDoArquivoDaVenda(const QString &chave);

private:
    static bool leVenda(const QDomElement &infCFe, CFeDoExtrato *cfe, QString *erro);
    static bool leCancelamento(const QDomElement &infCFe, CFeDoExtrato *cfe, QString *erro);
    static void leEmitente(const QDomElement &elementoEmit, CFeDoExtrato::Emitente *emitente);
    static void leItens(const QDomElement &infCFe, CFeDoExtrato *cfe);
    static void leConsumidor(const QDomElement &dest, CFeDoExtrato *cfe);
    static void leObservacoes(const QDomElement &infCFe, CFeDoExtrato *cfe);
};

#endif
