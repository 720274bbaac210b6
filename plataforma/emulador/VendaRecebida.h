#ifndef VENDARECEBIDA_H
#define VENDARECEBIDA_H

#include <QDomDocument>
#include <QList>
#include <QString>

// Documento de venda como o aplicativo comercial o envia (CFe/infCFe): conferido, com os valores
// dos itens e os totais calculados pelo equipamento.
class VendaRecebida
{
public:
    // Falso, com o motivo para o log do equipamento, quando o documento não serve para um CF-e.
    bool le(const QByteArray &xml, QString *motivo);

    QString versaoDosDados() const { return m_versao; }
    // As versões do leiaute que o equipamento roda: 0.07 e 0.08.
    bool versaoAceita() const;
    QString cnpjSoftwareHouse() const { return m_cnpjSoftwareHouse; }
    QString assinaturaAC() const { return m_assinaturaAC; }
    QString cnpjEmitente() const { return m_cnpjEmitente; }
    QString ieEmitente() const { return m_ieEmitente; }
    QString documentoDoConsumidor() const { return m_documentoDoConsumidor; }
    qint64 totalEmCentavos() const { return m_total; }

    // O documento com os valores calculados já escritos (vProd e vItem dos itens, totais, troco);
    // os campos de identificação ficam para quem emite.
    QDomDocument &documento() { return m_documento; }

private:
    struct Item
    {
        QDomElement produto;
        qint64 valorDoProduto = 0;
        qint64 valorDoItem = 0;
        qint64 desconto = 0;
        qint64 outros = 0;
    };

    bool leCabecalho(QString *motivo);
    bool leItens(QString *motivo);
    bool leItem(const QDomElement &det, int numero, QString *motivo);
    bool leTotal(QString *motivo);
    bool lePagamento(QString *motivo);
    void escreveValores();
    QDomElement totalDoIcms();

    QDomDocument m_documento;
    QDomElement m_infCFe;
    QString m_versao;
    QString m_cnpjSoftwareHouse;
    QString m_assinaturaAC;
    QString m_cnpjEmitente;
    QString m_ieEmitente;
    QString m_documentoDoConsumidor;
    QList<Item> m_itens;
    qint64 m_descontoNoSubtotal = 0;
    qint64 m_acrescimoNoSubtotal = 0;
    qint64 m_pago = 0;
    qint64 m_total = 0;
};

#endif
