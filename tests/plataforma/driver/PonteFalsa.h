#ifndef PONTEFALSA_H
#define PONTEFALSA_H

#include "Message.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QVector>

class QTcpServer;
class QTcpSocket;

// Ponte dos testes numa porta livre de 127.0.0.1, com thread própria (a biblioteca bloqueia quem
// a chama). Como a ponte de verdade, responde pela conexão que falou por último; a resposta
// ecoa a sessão, o código e o último argumento do pedido.
class PonteFalsa : public QObject
{
    Q_OBJECT
public:
    enum Comportamento {
        Responde,
        RespondeComprimido,
        // Lixo, uma mensagem de outro código e uma com CRC errado antes; a resposta em pedaços.
        RespondeDepoisDeEstorvos,
        NaoResponde,
        FechaSemResponder
    };

    struct Pedido
    {
        QByteArray codigo;
        QByteArray versao;
        QList<QByteArray> argumentos;
        bool argumentosValidos = false;
    };

    PonteFalsa();
    ~PonteFalsa() override;

    quint16 porta() const { return m_porta; }
    void comporta(Comportamento comportamento, int atrasoMs = 0);
    void limpa();
    QVector<Pedido> pedidos() const;
    // Maior número de pedidos que esperaram resposta ao mesmo tempo.
    int maximoSimultaneo() const;

    static QByteArray respostaPara(const Pedido &pedido);

private:
    void escuta();
    void aceita();
    void le(QTcpSocket *conexao);
    void recebePedido(QTcpSocket *conexao, const pbs::Message &mensagem);
    void responde(const Pedido &pedido);
    void enviaEstorvosEPedacos(QTcpSocket *conexao, const QByteArray &resposta, const QByteArray &codigo);
    void encerra(QTcpSocket *conexao);

    QThread m_thread;
    quint16 m_porta = 0;

    // Só da thread da ponte.
    QTcpServer *m_servidor = nullptr;
    QHash<QTcpSocket *, pbs::Message> m_recepcoes;
    QPointer<QTcpSocket> m_ultimaQueFalou;
    QSet<QTcpSocket *> m_aguardando;

    mutable QMutex m_mutex;
    Comportamento m_comportamento = Responde;
    int m_atrasoMs = 0;
    QVector<Pedido> m_pedidos;
    int m_maximoSimultaneo = 0;
};

#endif
