#ifndef CANCELAMENTORECEBIDO_H
#define CANCELAMENTORECEBIDO_H

#include <QString>

// Pedido de cancelamento como o aplicativo comercial o envia (CFeCanc/infCFe com chCanc).
class CancelamentoRecebido
{
public:
    // Falso, com o motivo para o log do equipamento, quando o documento não serve.
    bool le(const QByteArray &xml, QString *motivo);

    QString chaveCancelada() const { return m_chaveCancelada; }
    QString cnpjSoftwareHouse() const { return m_cnpjSoftwareHouse; }
    QString assinaturaAC() const { return m_assinaturaAC; }
    QString numeroCaixa() const { return m_numeroCaixa; }
    QString documentoDoConsumidor() const { return m_documentoDoConsumidor; }

private:
    QString m_chaveCancelada;
    QString m_cnpjSoftwareHouse;
    QString m_assinaturaAC;
    QString m_numeroCaixa;
    QString m_documentoDoConsumidor;
};

#endif
