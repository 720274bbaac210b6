#ifndef TRADUTORDRS_H
#define TRADUTORDRS_H

#include "IProcessadorDeMensagens.h"

#include <QElapsedTimer>

class IDeviceCom;
class QIODevice;

// Lado do driver: monta em mensagens os bytes que o driver manda pelo servidor TCP, entrega-as
// ao roteador e escreve de volta, na conexão que falou por último, as respostas que chegam.
class TradutorDRS : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    explicit TradutorDRS(IDeviceCom *enlace);

public slots:
    void recebe(QByteArray dados, QIODevice *conexao);
    void slot_processar(pbs::Message m) override;

private:
    void trataResultado(pbs::Message::ParseResult resultado);
    void responde(pbs::Message m);

    IDeviceCom *m_enlace;
    // Vive com o tradutor: um pedido dividido entre leituras é remontado aqui.
    pbs::Message m_reconhecedor;
    QIODevice *m_conexaoAtual = nullptr;
    QElapsedTimer m_relogioDoPedido;
};

#endif
