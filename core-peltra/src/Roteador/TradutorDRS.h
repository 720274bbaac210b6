#ifndef TRADUTORDRS_H
#define TRADUTORDRS_H

#include "IProcessadorDeMensagens.h"

#include <QElapsedTimer>
#include <QHash>

class IDeviceCom;
class QIODevice;

// Lado do driver: monta em mensagens os bytes que o driver manda pelo servidor TCP, entrega-as
// ao roteador marcadas com a conexão de onde vieram e escreve cada resposta na conexão que a
// marca dela indica. Cada pedaço lido só é seguido de outro quando o que a conexão deixou à espera
// do equipamento cabe nos limites: o resto espera no cliente.
class TradutorDRS : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    explicit TradutorDRS(IDeviceCom *enlace);

public slots:
    void recebe(QByteArray dados, QIODevice *conexao);
    void conexaoEncerrada(QIODevice *conexao);
    // Quanto os pedidos de uma conexão ocupam na fila do lado do equipamento.
    void esperaNoEquipamento(QByteArray marca, qint64 bytes);
    void slot_processar(pbs::Message m) override;

private:
    void trataResultado(const pbs::Message &pedido, pbs::Message::ParseResult resultado, const QByteArray &marca);
    void responde(pbs::Message m);
    void retomaAsQueCabem();
    QIODevice *primeiraComPedidoPelaMetade() const;

    struct Conexao
    {
        // Vivo enquanto a conexão vive: um pedido dividido entre leituras é remontado só com os
        // bytes da própria conexão.
        pbs::Message reconhecedor;
        // Marca dos pedidos desta conexão; nunca reusada, nem depois que ela acaba.
        QByteArray marca;
        // Com um pedaço entregue e ainda sem licença para o próximo: passou do limite de espera.
        bool aguardando = false;
    };

    bool podeLer(QIODevice *conexao, const Conexao &estado) const;
    qint64 emEspera(const Conexao &estado) const;
    static qint64 pelaMetade(const Conexao &estado);

    IDeviceCom *m_enlace;
    QHash<QIODevice *, Conexao> m_conexoes;
    QHash<QByteArray, QIODevice *> m_conexaoDaMarca;
    // Bytes na fila do equipamento por marca, também de conexões já encerradas.
    QHash<QByteArray, qint64> m_naFila;
    qint64 m_totalNaFila = 0;
    quint64 m_ultimaMarca = 0;
    QByteArray m_codigoDoUltimoPedido;
    QElapsedTimer m_relogioDoPedido;
};

#endif
