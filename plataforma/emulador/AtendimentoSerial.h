#ifndef ATENDIMENTOSERIAL_H
#define ATENDIMENTOSERIAL_H

#include "Message.h"

#include <QObject>

class Equipamento;
class PortaDoEquipamento;

// Reconhece as mensagens que chegam pela porta, passa cada pedido ao equipamento e devolve a
// resposta numa mensagem com o mesmo código.
class AtendimentoSerial : public QObject
{
    Q_OBJECT
public:
    AtendimentoSerial(PortaDoEquipamento *porta, Equipamento *equipamento, QObject *parent = nullptr);

private:
    void recebe(const QByteArray &dados);
    void atende(pbs::Message pedido);
    void responde(const QByteArray &codigo, const QByteArray &corpo);

    PortaDoEquipamento *m_porta;
    Equipamento *m_equipamento;
    pbs::Message m_recepcao;
};

#endif
