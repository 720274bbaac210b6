#ifndef EMISSORDECFE_H
#define EMISSORDECFE_H

#include <QByteArray>
#include <QString>

class CancelamentoRecebido;
class VendaRecebida;
struct DadosDoEmitente;
struct IdentificacaoDoCFe;
struct VendaEmitida;

// Monta o XML dos CF-e emitidos: a venda recebida completada pelo equipamento, ou o CF-e de
// cancelamento, com o nome e o endereço do emitente que o equipamento conhece. Devolve também a assinatura do QR-code, que vai na resposta.
class EmissorDeCFe
{
public:
    static QByteArray emiteVenda(VendaRecebida &venda, const IdentificacaoDoCFe &id, const DadosDoEmitente &emitente,
                                 QString *assinaturaQRCODE);
    static QByteArray emiteCancelamento(const CancelamentoRecebido &pedido, const VendaEmitida &venda,
                                        const IdentificacaoDoCFe &id, const DadosDoEmitente &emitente,
                                        QString *assinaturaQRCODE);
};

#endif
