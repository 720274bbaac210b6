#ifndef DOCUMENTODECANCELAMENTO_H
#define DOCUMENTODECANCELAMENTO_H

#include <QByteArray>
#include <QString>

// O pedido de cancelamento de uma venda, montado do CF-e que o equipamento emitiu: repete o CNPJ da
// software house, a assinatura do aplicativo e o caixa da venda. O "dest" vai vazio em qualquer
// leiaute: o cancelamento não identifica o consumidor, e o equipamento recusa um documento diferente
// do da venda.
class DocumentoDeCancelamento
{
public:
    // Falso quando o texto não é um CF-e emitido (sem infCFe com a chave no Id).
    bool leVenda(const QByteArray &cfeEmitido);

    // "CFe" seguido dos 44 algarismos da chave da venda.
    QString chave() const { return m_chave; }
    QByteArray documento() const;

private:
    QString m_chave;
    QString m_cnpjSoftwareHouse;
    QString m_signAC;
    QString m_numeroCaixa;
};

#endif
