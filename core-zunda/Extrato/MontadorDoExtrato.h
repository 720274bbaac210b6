#ifndef MONTADORDOEXTRATO_H
#define MONTADORDOEXTRATO_H

#include "CFeDoExtrato.h"
#include "DiagramacaoDoExtrato.h"

// Diagrama o extrato de um CF-e de venda ou de cancelamento para uma largura de papel.
class MontadorDoExtrato
{
public:
    // O texto de consulta, quando houver, diz ao consumidor onde conferir o cupom.
    static DiagramacaoDoExtrato monta(const CFeDoExtrato &cfe, DiagramacaoDoExtrato::Papel papel,
                                      const QString &textoDeConsulta = QString());
    // Conteúdo do QR code: chave|AAAAMMDDHHMMSS|total|CPF ou CNPJ do consumidor|assinatura.
    static QByteArray conteudoDoQrCode(const CFeDoExtrato::Identificacao &id);

private:
    explicit MontadorDoExtrato(DiagramacaoDoExtrato::Papel papel);

    void emitente(const CFeDoExtrato::Emitente &emitente);
    void cabecalho(const CFeDoExtrato &cfe);
    void consumidor(const CFeDoExtrato &cfe);
    void itens(const CFeDoExtrato &cfe);
    void totais(const CFeDoExtrato &cfe);
    void pagamentos(const CFeDoExtrato &cfe);
    void observacoesDoFisco(const CFeDoExtrato &cfe);
    void entrega(const CFeDoExtrato::Entrega &entrega);
    void observacoesDoContribuinte(const CFeDoExtrato &cfe);
    void identificacao(const CFeDoExtrato::Identificacao &id);

    void texto(const QString &texto, bool negrito = false, bool condensada = false);
    void centro(const QString &texto, bool negrito = false, bool condensada = false);
    void valor(const QString &rotulo, const QString &valor, bool negrito = false, bool condensada = false);
    void traco();
    void espaco();
    void codigo(const CodigoDeBarras &codigo);

    DiagramacaoDoExtrato m_diagramacao;
};

#endif
