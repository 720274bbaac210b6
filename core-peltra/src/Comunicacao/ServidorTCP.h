#ifndef SERVIDORTCP_H
#define SERVIDORTCP_H

#include "IDeviceCom.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

class EventLoopThread;
class QTcpServer;
class QTcpSocket;
class QTimer;

// Servidor local onde a biblioteca do driver se conecta; roda numa thread própria.
class ServidorTCP : public IDeviceCom
{
    Q_OBJECT
public:
    ServidorTCP();

    // Conexão nula: todas as conexões abertas.
    void envia(const std::string &dados, QIODevice *conexao) override;
    void reiniciaConexao() override;
    void retomaLeitura(QIODevice *conexao) override;

    QString nome() const { return m_nome; }

signals:
    void signal_envia(std::string dados, QIODevice *conexao);
    void signal_inicializa(quint16 porta);
    void signal_retomaLeitura(QIODevice *conexao);

private slots:
    void processConnection();
    void readSocket();
    void slot_envia(std::string dados, QIODevice *conexao);
    void slot_inicializa(quint16 porta);
    void slot_retomaLeitura(QIODevice *conexao);
    void desconectar();
    void registraAtividade();
    void encerraOciosas();

private:
    bool recusaAlemDoLimite(QIODevice *conexao);
    void repassaUmPedaco(QTcpSocket *socket);
    void enviaPara(const std::string &dados, QIODevice *conexao);
    void loga(int nivel, const QString &mensagem) const;
    void logaExcecao(const char *operacao, const std::exception *e) const;

    EventLoopThread *m_thread;
    QTcpServer *m_servidor = nullptr;
    // Valor: instante da última atividade da conexão (bytes lidos ou enviados), no relógio abaixo.
    QHash<QIODevice *, qint64> m_conexoesAbertas;
    // Conexões com um pedaço entregue, à espera de retomaLeitura(): não são lidas, nem contam
    // como sem atividade (esperam a vez delas no equipamento).
    QSet<QIODevice *> m_aguardandoConsumo;
    QString m_nome;
    // Conexões simultâneas e tempo sem atividade, do [TCP] do peltra.ini.
    int m_maximoDeConexoes;
    qint64 m_limiteSemAtividadeMs;
    QElapsedTimer m_relogio;
    QTimer *m_varredura = nullptr;
    bool m_recusando = false;
};

#endif
