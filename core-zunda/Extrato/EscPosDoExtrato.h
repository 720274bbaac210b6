#ifndef ESCPOSDOEXTRATO_H
#define ESCPOSDOEXTRATO_H

#include "DiagramacaoDoExtrato.h"
#include "PaginaDeCodigo.h"

#include <QByteArray>

// O extrato diagramado em comandos de impressora térmica: texto na página de código escolhida,
// negrito e fonte condensada, código de barras e QR code pelos comandos da própria impressora,
// e o corte do papel no fim.
class EscPosDoExtrato
{
public:
    static QByteArray gera(const DiagramacaoDoExtrato &diagramacao, const PaginaDeCodigo &pagina);

private:
    EscPosDoExtrato(const DiagramacaoDoExtrato &diagramacao, const PaginaDeCodigo &pagina);

    void texto(const QString &texto, bool negrito, bool condensada);
    void fonte(bool negrito, bool condensada);
    void code128(const QByteArray &algarismos);
    void qrCode(const CodigoDeBarras &codigo);

    const DiagramacaoDoExtrato &m_diagramacao;
    const PaginaDeCodigo &m_pagina;
    QByteArray m_bytes;
    int m_substituidos = 0;
    bool m_negrito = false;
    bool m_condensada = false;
};

#endif
