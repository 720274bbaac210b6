#ifndef ATENDIMENTOSERIAL_H
#define ATENDIMENTOSERIAL_H

#include "Message.h"

#include <QObject>
#include <QTimer>

class Equipamento;
class PortaDoEquipamento;

// Reconhece as mensagens que chegam pela porta, passa cada pedido ao equipamento e devolve a
// resposta numa mensagem com o mesmo código. Uma mensagem cujo resto para de chegar por
// `pausaMaximaMs` é descartada, e a leitura volta a procurar o início da próxima.
class AtendimentoSerial : public QObject
{
    Q_OBJECT
public:
    AtendimentoSerial(PortaDoEquipamento *porta, Equipamento *equipamento, int pausaMaximaMs,
                      QObject *parent = nullptr);

private:
    void recebe(const QByteArray &dados);
    void descartaMensagemParada();
    void atende(pbs::Message pedido);
    void responde(const QByteArray &codigo, const QByteArray &corpo);

    PortaDoEquipamento *m_porta;
    Equipamento *m_equipamento;
    pbs::Message m_recepcao;
    QTimer m_pausa;
};

#endif
