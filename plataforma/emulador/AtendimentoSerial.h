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
// Com `retencaoDeVendaMs` (só para testes), a resposta de uma venda ou de um cancelamento sai esse
// tempo depois da emissão; os pedidos que chegam nesse meio esperam a vez, como num equipamento.
class AtendimentoSerial : public QObject
{
    Q_OBJECT
public:
    AtendimentoSerial(PortaDoEquipamento *porta, Equipamento *equipamento, int pausaMaximaMs,
                      int retencaoDeVendaMs = 0, QObject *parent = nullptr);

private:
    struct Pedido
    {
        QByteArray codigo;
        QByteArray corpo;
    };

    void recebe(const QByteArray &dados);
    void descartaMensagemParada();
    void atende(pbs::Message pedido);
    void responde(const QByteArray &codigo, const QByteArray &corpo);
    void entregaRetida();

    PortaDoEquipamento *m_porta;
    Equipamento *m_equipamento;
    pbs::Message m_recepcao;
    QTimer m_pausa;
    QTimer m_retencao;
    QByteArray m_respostaRetida;
    QList<Pedido> m_aguardando;
};

#endif
