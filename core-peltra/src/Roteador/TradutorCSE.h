#ifndef TRADUTORCSE_H
#define TRADUTORCSE_H

#include "IProcessadorDeMensagens.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QTimer>

class IDeviceCom;
class QIODevice;

// Lado do equipamento: escreve na serial os pedidos que o roteador entrega, marcados com o
// identificador deste PC, e monta em mensagens o que o equipamento responde. Enquanto a serial
// não se declara conectada, pede ao enlace que reconecte a cada segundo.
class TradutorCSE : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    explicit TradutorCSE(IDeviceCom *enlace);

    // Quanto o equipamento pode ficar sem mandar nenhum byte, com pedido sem resposta, antes de o
    // enlace ser reiniciado.
    static constexpr int prazoDeSilencioPadraoMs = 30000;
    void definePrazoDeSilencio(int ms) { m_timerSilencio.setInterval(ms); }

    // Bytes que uma mensagem ocupa enquanto espera a vez.
    static qint64 tamanhoNaEspera(const pbs::Message &m);

signals:
    // Quanto os pedidos da conexão da marca ocupam na fila à espera do equipamento, a cada mudança.
    void esperaDaConexao(QByteArray marca, qint64 bytes);

public slots:
    void recebe(QByteArray dados, QIODevice *conexao);
    void slot_processar(pbs::Message m) override;
    void timeoutRspMsg();
    void quedaConexao();
    void serialConectado();
    void equipamentoEmSilencio();

private:
    enum EstadoDoEnlace { Desconectado = 0, Conectado = 2 };

    void trataResultado(pbs::Message::ParseResult resultado);
    void marcaComOPedido(pbs::Message &resposta);
    void agendaEscrita();
    void escreveNaVez();
    bool descartaSemEquipamento(const pbs::Message &m);
    // Falso quando o pedido foi descartado sem escrita.
    bool escreveNoEquipamento(pbs::Message m);
    void reiniciaEnlace();
    void pedeReconexao();
    static void reiniciaItensDoEquipamento();

    EstadoDoEnlace m_estado = Desconectado;
    IDeviceCom *m_enlace;
    pbs::Message m_reconhecedor;
    QIODevice *m_conexaoAtual = nullptr;
    QTimer m_timerReconexao;
    QElapsedTimer m_relogioDoPedido;
    // Os pedidos escritos ainda sem resposta, na ordem em que foram escritos: o equipamento
    // responde nessa ordem, e cada resposta leva a marca da conexão do pedido dela.
    struct PedidoEscrito
    {
        QByteArray codigo;
        QByteArray marca;
        QElapsedTimer escrito;
    };
    QList<PedidoEscrito> m_pedidosSemResposta;
    // Os pedidos ainda não escritos, uma fila por conexão, e a vez das conexões: uma escrita de
    // cada por rodada, para um cliente que manda muitos não fazer os outros esperarem todos.
    QHash<QByteArray, QQueue<pbs::Message>> m_aEscrever;
    QHash<QByteArray, qint64> m_bytesAEscrever;
    QQueue<QByteArray> m_vez;
    bool m_escritaAgendada = false;
    QTimer m_pausaAposEscrita;
    // Corre enquanto há pedido sem resposta; cada byte do equipamento o recomeça.
    QTimer m_timerSilencio;
    // Bytes lidos desde a última mensagem completa ou com erro.
    int m_bytesRecebidos = 0;
};

#endif
