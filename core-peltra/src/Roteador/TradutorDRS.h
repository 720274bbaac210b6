#ifndef TRADUTORDRS_H
#define TRADUTORDRS_H

#include "IProcessadorDeMensagens.h"

#include <QElapsedTimer>

class IDeviceCom;
class QIODevice;

// Lado do driver: monta em mensagens os bytes que o driver manda pelo servidor TCP, entrega-as
// ao roteador e escreve de volta, na conexão do último pedido inteiro, as respostas que chegam.
class TradutorDRS : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    explicit TradutorDRS(IDeviceCom *enlace);

public slots:
    void recebe(QByteArray dados, QIODevice *conexao);
    void conexaoEncerrada(QIODevice *conexao);
    void slot_processar(pbs::Message m) override;

private:
    void descartaMetadeDeOutraConexao(QIODevice *conexao);
    void trataResultado(pbs::Message::ParseResult resultado);
    void responde(pbs::Message m);

    IDeviceCom *m_enlace;
    // Vive com o tradutor: um pedido dividido entre leituras é remontado aqui.
    pbs::Message m_reconhecedor;
    QIODevice *m_conexaoAtual = nullptr;
    // De onde vieram os bytes que o reconhecedor guarda; nulo quando aquela conexão já acabou.
    QIODevice *m_conexaoDoReconhecedor = nullptr;
    QElapsedTimer m_relogioDoPedido;
};

#endif
