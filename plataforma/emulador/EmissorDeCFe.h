#ifndef EMISSORDECFE_H
#define EMISSORDECFE_H

#include <QByteArray>
#include <QString>

class CancelamentoRecebido;
class VendaRecebida;
struct IdentificacaoDoCFe;
struct VendaEmitida;

// Monta o XML dos CF-e emitidos: a venda recebida completada pelo equipamento, ou o CF-e de
// cancelamento. Devolve também a assinatura do QR-code, que vai na resposta.
class EmissorDeCFe
{
public:
    static QByteArray emiteVenda(VendaRecebida &venda, const IdentificacaoDoCFe &id, QString *assinaturaQRCODE);
    static QByteArray emiteCancelamento(const CancelamentoRecebido &pedido, const VendaEmitida &venda,
                                        const IdentificacaoDoCFe &id, QString *assinaturaQRCODE);
};

#endif
