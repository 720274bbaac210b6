/*
 * Declares the per-report TCP client: envia is the entry point and slot_envia does the work on the
 * client's thread.
 */
#ifndef CLIENTETCP_H
#define CLIENTETCP_H

#include "IDeviceCom.h"

class EventLoopThread;
class QTcpSocket;

// Entrega cada relatório numa conexão própria: conecta, escreve e desconecta.
class ClienteTCP : public IDeviceCom
{
    Q_OBJECT
public:
    ClienteTCP();

    void configuraDestino(const QString &host, quint16 porta, int esperaMs);

    void envia(const std::string &dados, QIODevice *conexao) override;
    void reiniciaConexao() override;

signals:
    void signal_envia(std::string dados);

public slots:
    void readSocket();
    void slot_envia(std::string dados);

private:
    void loga(int nivel, const QString &mensagem) const;

    QString m_host;
    quint16 m_porta = 0;
    int m_esperaMs = 0;
    QString m_nome;
    // Created on the first send and reused for every later connection.
    QTcpSocket *m_socket = nullptr;
    EventLoopThread *m_thread;
};

#endif
