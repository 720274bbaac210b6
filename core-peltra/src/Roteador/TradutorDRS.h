#ifndef TRADUTORDRS_H
#define TRADUTORDRS_H

#include "IProcessadorDeMensagens.h"

#include <QElapsedTimer>
#include <QHash>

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
    void trataResultado(const pbs::Message &pedido, pbs::Message::ParseResult resultado, QIODevice *conexao);
    void responde(pbs::Message m);

    IDeviceCom *m_enlace;
    // Um reconhecedor por conexão, vivo enquanto ela vive: um pedido dividido entre leituras é
    // remontado só com os bytes da própria conexão.
    QHash<QIODevice *, pbs::Message> m_reconhecedores;
    QIODevice *m_conexaoAtual = nullptr;
    QByteArray m_codigoDoUltimoPedido;
    QElapsedTimer m_relogioDoPedido;
};

#endif
