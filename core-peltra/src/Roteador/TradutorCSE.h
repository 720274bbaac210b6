#ifndef TRADUTORCSE_H
#define TRADUTORCSE_H

#include "IProcessadorDeMensagens.h"
#include "PrazoDaFuncao.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QQueue>
#include <QTimer>

#include <optional>

class IDeviceCom;
class QIODevice;

// Lado do equipamento: escreve na serial os pedidos que o roteador entrega, marcados com o
// identificador deste PC, um de cada vez, e monta em mensagens o que o equipamento responde. A
// resposta é sempre do pedido que está no equipamento, seja qual for o código dela, menos a
// atrasada de um pedido abandonado: depois de um abandono, nenhum pedido com o código dele é
// escrito até essa resposta chegar (e ser descartada) ou o prazo da função passar. Enquanto a
// serial não se declara conectada, pede ao enlace que reconecte a cada segundo.
class TradutorCSE : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    explicit TradutorCSE(IDeviceCom *enlace);

    // Quanto o equipamento pode ficar calado, com o pedido sem ninguém esperando, antes de o
    // pedido ser abandonado e o enlace reiniciado. Também é quanto uma mensagem dele pode ficar
    // parada no meio antes de ser descartada.
    static constexpr int prazoDeSilencioPadraoMs = 30000;
    void definePrazoDeSilencio(int ms);
    // Quanto ele pode ficar calado com quem pediu ainda esperando: o prazo da função do pedido.
    void definePrazoDaClasse(PrazoDaFuncao::Classe classe, int ms);

    // Bytes que uma mensagem ocupa enquanto espera a vez.
    static qint64 tamanhoNaEspera(const pbs::Message &m);

signals:
    // Quanto os pedidos da conexão da marca ocupam na fila à espera do equipamento, a cada mudança.
    void esperaDaConexao(QByteArray marca, qint64 bytes);
    // O pedido da conexão não terá resposta (recusado, sem equipamento, abandonado): quem pediu
    // não deve esperar mais.
    void pedidoSemResposta(QByteArray marca);

public slots:
    void recebe(QByteArray dados, QIODevice *conexao);
    void slot_processar(pbs::Message m) override;
    // A conexão acabou: ninguém mais espera os pedidos dela.
    void conexaoEncerrada(QByteArray marca);
    void timeoutRspMsg();
    void quedaConexao();
    void serialConectado();

private:
    enum EstadoDoEnlace { Desconectado = 0, Reiniciando = 1, Conectado = 2 };

    struct PedidoNoEquipamento
    {
        QByteArray codigo;
        QByteArray marca;
        bool semNinguemEsperando = false;
    };

    void trataResultado(pbs::Message::ParseResult resultado);
    void entregaResposta(pbs::Message resposta);
    void agendaEscrita();
    void escreveNaVez();
    std::optional<pbs::Message> tiraDaVez();
    // Falso quando o pedido não foi escrito.
    bool escreveNoEquipamento(pbs::Message m);
    void concluiPedido();
    void silencioEsgotado();
    void equipamentoFalou();
    int prazoDaFuncao(const QByteArray &codigo) const;
    bool bloqueado(const QByteArray &codigo);
    void fimDoBloqueio();
    QString mensagemDeSilencio() const;
    void abandonaPedido(const QString &motivo);
    void mensagemParada();
    void descartaFila(const QString &motivo);
    void recusa(const QByteArray &marca, const QString &motivo);
    void reiniciaEnlace();
    void pedeReconexao();
    static void reiniciaItensDoEquipamento();

    EstadoDoEnlace m_estado = Desconectado;
    IDeviceCom *m_enlace;
    pbs::Message m_reconhecedor;
    QIODevice *m_conexaoAtual = nullptr;
    QTimer m_timerReconexao;
    QElapsedTimer m_relogioDoPedido;
    QElapsedTimer m_inicioDoReinicio;
    std::optional<PedidoNoEquipamento> m_noEquipamento;
    // Códigos de pedidos abandonados e até quando a resposta atrasada de cada um pode chegar:
    // nenhum pedido desses códigos vai ao equipamento antes, para ela não o encontrar lá.
    QHash<QByteArray, QDeadlineTimer> m_abandonados;
    QTimer m_timerDoBloqueio;
    QHash<int, int> m_prazoDaClasse;
    // Os pedidos ainda não escritos, uma fila por conexão, e a vez das conexões: uma escrita de
    // cada por rodada, para um cliente que manda muitos não fazer os outros esperarem todos.
    QHash<QByteArray, QQueue<pbs::Message>> m_aEscrever;
    QHash<QByteArray, qint64> m_bytesAEscrever;
    QQueue<QByteArray> m_vez;
    bool m_escritaAgendada = false;
    QTimer m_pausaAposEscrita;
    // Os dois correm com pedido no equipamento e recomeçam a cada byte dele que seja de uma
    // mensagem: bytes soltos fora de mensagem não contam como o equipamento falando.
    QTimer m_timerSilencio;
    QTimer m_timerMaximo;
    bool m_silencioEsgotado = false;
    QTimer m_timerMensagemParada;
    // Bytes lidos desde a última mensagem completa ou com erro.
    int m_bytesRecebidos = 0;
};

#endif
