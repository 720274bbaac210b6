#ifndef CFEDOEXTRATO_H
#define CFEDOEXTRATO_H

#include <QString>
#include <QVector>

// O que o extrato mostra de um CF-e emitido (venda ou cancelamento), com os textos como estão no
// XML: valores com ponto decimal, datas AAAAMMDD e horas HHMMSS.
struct CFeDoExtrato
{
    enum class Tipo { Venda, Cancelamento };

    struct Emitente
    {
        QString fantasia, nome;
        QString logradouro, numero, complemento, bairro, municipio, cep;
        QString cnpj, ie, im;
    };

    struct Item
    {
        QString numero, codigo, descricao, quantidade, unidade, valorUnitario;
        QString valorBruto; // vProd: quantidade × valor unitário, antes do desconto e do acréscimo
        QString tributos, desconto, acrescimo;
    };

    struct Pagamento
    {
        QString codigo, valor;
    };

    struct Observacao
    {
        QString campo, texto;
    };

    struct Entrega
    {
        QString logradouro, numero, complemento, bairro, municipio, uf;
    };

    // Os dados que o QR code e o código de barras levam: os de um documento emitido, cada um com
    // a sua própria assinatura. Sem assinatura, o QR code não sai e `semQrCode` diz por quê.
    struct Identificacao
    {
        QString chave; // 44 algarismos
        QString data, hora;
        QString numeroDeSerie;
        QString total, documentoDoConsumidor;
        QString assinaturaQrCode;
        QString semQrCode;
    };

    Tipo tipo = Tipo::Venda;
    QString numero; // nCFe
    bool condicaoDeTeste = false;
    Emitente emitente;
    QString documentoDoConsumidor, nomeDoConsumidor;
    QVector<Item> itens;
    QString totalBruto, descontosNosItens, acrescimosNosItens, descontoNoSubtotal, acrescimoNoSubtotal;
    QString total;
    QString tributosAproximados;
    QVector<Pagamento> pagamentos;
    QString troco;
    QVector<Observacao> observacoesDoFisco;
    Entrega entrega;
    QString informacoesComplementares;
    // Na venda, o próprio CF-e; no cancelamento, o CF-e de venda cancelado.
    Identificacao documento;
    // Só no cancelamento: o CF-e de cancelamento.
    Identificacao cancelamento;
};

#endif
