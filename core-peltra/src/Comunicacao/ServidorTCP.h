#ifndef SERVIDORTCP_H
#define SERVIDORTCP_H

#include "IDeviceCom.h"

#include <QHash>

class EventLoopThread;
class QTcpServer;

// Servidor local onde a biblioteca do driver se conecta; roda numa thread própria.
class ServidorTCP : public IDeviceCom
{
    Q_OBJECT
public:
    ServidorTCP();

    // Conexão nula: todas as conexões abertas.
    void envia(const std::string &dados, QIODevice *conexao) override;
    void reiniciaConexao() override;

    QString nome() const { return m_nome; }

signals:
    void signal_envia(std::string dados, QIODevice *conexao);
    void signal_inicializa(quint16 porta);

private slots:
    void processConnection();
    void readSocket();
    void slot_envia(std::string dados, QIODevice *conexao);
    void slot_inicializa(quint16 porta);
    void desconectar();

private:
    void enviaPara(const std::string &dados, QIODevice *conexao);
    void loga(int nivel, const QString &mensagem) const;
    void logaExcecao(const char *operacao, const std::exception *e) const;

    EventLoopThread *m_thread;
    QTcpServer *m_servidor = nullptr;
    QHash<QIODevice *, int> m_conexoesAbertas;
    QString m_nome;
};

#endif
