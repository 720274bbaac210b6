#ifndef RECEPTORDESTATUS_H
#define RECEPTORDESTATUS_H

#include "Message.h"

#include <QHash>
#include <QObject>

class QTcpServer;
class QTcpSocket;

// Recebe os relatórios de status em 127.0.0.1 (uma conexão por relatório) e escreve o corpo de
// cada um numa linha da saída padrão.
class ReceptorDeStatus : public QObject
{
    Q_OBJECT
public:
    explicit ReceptorDeStatus(QObject *parent = nullptr);

    bool escuta(quint16 porta, QString *erro);

private:
    void aceita();
    void le(QTcpSocket *conexao);
    void encerra(QTcpSocket *conexao);

    QTcpServer *m_servidor;
    QHash<QTcpSocket *, pbs::Message> m_recepcoes;
};

#endif
