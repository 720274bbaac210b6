#ifndef ROTEADORDEMENSAGENS_H
#define ROTEADORDEMENSAGENS_H

#include "IRoteadorDeMensagens.h"

#include <QHash>
#include <QMutex>

#include <optional>

class EventLoopThread;

// Entrega cada mensagem, na thread própria e na ordem de chegada, ao processador da rota
// "origem:código" ou, sem ela, ao da rota geral "origem:". Não é dono dos processadores.
class RoteadorDeMensagens : public IRoteadorDeMensagens
{
    Q_OBJECT
public:
    RoteadorDeMensagens();

    void enviaMensagem(const QString &origem, const pbs::Message &msg) override;
    void cadastraProcessador(const QString &origem, const QString &codigo,
                             IProcessadorDeMensagens *processador) override;
    QThread *obtemThread() override;

signals:
    void signal_envia(QString origem, pbs::Message msg);

private slots:
    void slot_envia(QString origem, pbs::Message msg);

private:
    // Vazio quando a chave não está na tabela; um processador nulo cadastrado vem como nullptr.
    std::optional<IProcessadorDeMensagens *> buscaRota(const QString &chave);
    void entrega(const QString &origem, const pbs::Message &msg);

    EventLoopThread *m_thread;
    QHash<QString, IProcessadorDeMensagens *> m_rotas;
    QMutex m_mutex;
};

#endif
