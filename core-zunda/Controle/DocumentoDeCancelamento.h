#ifndef DOCUMENTODECANCELAMENTO_H
#define DOCUMENTODECANCELAMENTO_H

#include <QByteArray>
#include <QString>

// O pedido de cancelamento de uma venda, montado do CF-e que o equipamento emitiu: repete o CNPJ da
// software house, a assinatura do aplicativo, o caixa e o documento do cliente da venda (este
// só depois do leiaute 0.07).
class DocumentoDeCancelamento
{
public:
    // Falso quando o texto não é um CF-e emitido (sem infCFe com a chave no Id).
    bool leVenda(const QByteArray &cfeEmitido);

    // "CFe" seguido dos 44 algarismos da chave da venda.
    QString chave() const { return m_chave; }
    // O documento do cliente como a resposta da venda o traz: onze algarismos são um CPF.
    void defineDocumentoDoCliente(const QString &cpfOuCnpj);
    QByteArray documento() const;

private:
    QString m_chave;
    QString m_versaoDadosEnt;
    QString m_cnpjSoftwareHouse;
    QString m_signAC;
    QString m_numeroCaixa;
    QString m_cpfCliente;
    QString m_cnpjCliente;
};

#endif
