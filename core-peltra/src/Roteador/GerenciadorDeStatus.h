#ifndef GERENCIADORDESTATUS_H
#define GERENCIADORDESTATUS_H

#include "Message.h"

#include <QObject>
#include <QTimer>

class EventLoopThread;
class IDeviceCom;
class QIODevice;

// Manda ao receptor de status local, a cada período, uma mensagem "EnviarStatus" com a versão do
// driver, a do serviço e os itens do equipamento lidos dos dados do sistema naquele momento.
class GerenciadorDeStatus : public QObject
{
    Q_OBJECT
public:
    explicit GerenciadorDeStatus(IDeviceCom *enlace);

public slots:
    void recebe(QByteArray dados, QIODevice *conexao);
    void timeoutST();

private:
    QString corpoDoStatus() const;

    IDeviceCom *m_enlace;
    pbs::Message m_reconhecedor;
    QIODevice *m_conexaoAtual = nullptr;
    pbs::Message m_mensagemDeStatus;
    qint32 m_sequencia = 1;
    // Sem pai, fica na thread que criou o gerenciador: cada disparo chega enfileirado e os
    // relatórios nunca se sobrepõem.
    QTimer m_timer;
    const int m_periodoSegundos = 10;
    EventLoopThread *m_thread;
};

#endif
