#ifndef TRADUTORDRS_H
#define TRADUTORDRS_H

#include "IProcessadorDeMensagens.h"

#include <QElapsedTimer>
#include <QHash>

class IDeviceCom;
class QIODevice;

// Lado do driver: monta em mensagens os bytes que o driver manda pelo servidor TCP, entrega-as
// ao roteador marcadas com a conexão de onde vieram e escreve cada resposta na conexão que a
// marca dela indica.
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
    void trataResultado(const pbs::Message &pedido, pbs::Message::ParseResult resultado, const QByteArray &marca);
    void responde(pbs::Message m);

    struct Conexao
    {
        // Vivo enquanto a conexão vive: um pedido dividido entre leituras é remontado só com os
        // bytes da própria conexão.
        pbs::Message reconhecedor;
        // Marca dos pedidos desta conexão; nunca reusada, nem depois que ela acaba.
        QByteArray marca;
    };

    IDeviceCom *m_enlace;
    QHash<QIODevice *, Conexao> m_conexoes;
    QHash<QByteArray, QIODevice *> m_conexaoDaMarca;
    quint64 m_ultimaMarca = 0;
    QByteArray m_codigoDoUltimoPedido;
    QElapsedTimer m_relogioDoPedido;
};

#endif
