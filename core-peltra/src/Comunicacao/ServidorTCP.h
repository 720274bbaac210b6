#ifndef SERVIDORTCP_H
#define SERVIDORTCP_H

#include "IDeviceCom.h"

#include <QHash>
#include <QSet>

class EventLoopThread;
class QTcpServer;
class QTcpSocket;

// Servidor local onde a biblioteca do driver se conecta; roda numa thread própria. Nunca fecha
// por conta própria uma conexão que se comporta; no limite de conexões, a mais antiga sem pedido
// em curso dá a vaga à nova, e depois dela a que mais segura pedidos ou a que há mais tempo manda um.
class ServidorTCP : public IDeviceCom
{
    Q_OBJECT
public:
    static constexpr int maximoDeConexoesPadrao = 64;
    explicit ServidorTCP(int maximoDeConexoes = maximoDeConexoesPadrao);

    // Conexão nula: todas as conexões abertas.
    void envia(const std::string &dados, QIODevice *conexao) override;
    void reiniciaConexao() override;
    void retomaLeitura(QIODevice *conexao) override;
    void fechaConexao(QIODevice *conexao) override;
    void informaPedidos(QIODevice *conexao, int pedidosEmEspera, bool enviandoPedido) override;

    QString nome() const { return m_nome; }

signals:
    void signal_envia(std::string dados, QIODevice *conexao);
    void signal_inicializa(quint16 porta);
    void signal_retomaLeitura(QIODevice *conexao);
    void signal_fechaConexao(QIODevice *conexao);
    void signal_informaPedidos(QIODevice *conexao, int pedidosEmEspera, bool enviandoPedido);

private slots:
    void processConnection();
    void readSocket();
    void slot_envia(std::string dados, QIODevice *conexao);
    void slot_inicializa(quint16 porta);
    void slot_retomaLeitura(QIODevice *conexao);
    void slot_fechaConexao(QIODevice *conexao);
    void slot_informaPedidos(QIODevice *conexao, int pedidosEmEspera, bool enviandoPedido);
    void desconectar();

private:
    bool abreVaga();
    QIODevice *quemDaAVaga() const;
    void esqueceAsFechadasPeloCliente();
    bool temPedido(QIODevice *conexao) const;
    void repassaUmPedaco(QTcpSocket *socket);
    void enviaPara(const std::string &dados, QIODevice *conexao);
    void loga(int nivel, const QString &mensagem) const;

    EventLoopThread *m_thread;
    QTcpServer *m_servidor = nullptr;
    // Valor: ordem de chegada da conexão.
    QHash<QIODevice *, quint64> m_conexoesAbertas;
    quint64 m_chegadas = 0;
    // Conexões com pedidos à espera de resposta: quantos.
    QHash<QIODevice *, int> m_comPedido;
    // Conexões no meio de mandar um pedido: desde quando (ordem das chegadas ao começo do envio).
    QHash<QIODevice *, qint64> m_enviandoDesde;
    // Conexões com um pedaço entregue, à espera de retomaLeitura(): não são lidas.
    QSet<QIODevice *> m_aguardandoConsumo;
    QString m_nome;
    int m_maximoDeConexoes;
    bool m_noLimite = false;
};

#endif
