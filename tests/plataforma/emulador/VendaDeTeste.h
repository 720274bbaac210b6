#ifndef VENDADETESTE_H
#define VENDADETESTE_H

#include <QByteArray>
#include <QString>

// Documento de venda de teste; cada campo pode ser trocado para montar um caso de recusa.
// Por padrão: dois itens (3 x 1,335 = 4,01; 10,00 com 1,00 de desconto = 9,00), 0,01 de desconto
// no subtotal (total 13,00) e um pagamento de 20,00 (troco 7,00).
struct VendaDeTeste
{
    QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QString versao = QStringLiteral("0.07");
    QString cnpjSoftwareHouse;
    QString assinaturaAC;
    QString cnpjEmitente;
    QString consumidor;
    QString itens;
    QString total;
    QString pagamento;
    QString extra;      // acrescentado ao fim de infCFe

    VendaDeTeste();
    QByteArray xml() const;
};

// Pedido de cancelamento de teste, como o aplicativo comercial o monta.
struct CancelamentoDeTeste
{
    QString chave;
    QString cnpjSoftwareHouse;
    QString assinaturaAC;
    QString consumidor;

    explicit CancelamentoDeTeste(const QString &chaveComPrefixo);
    QByteArray xml() const;
};

#endif
