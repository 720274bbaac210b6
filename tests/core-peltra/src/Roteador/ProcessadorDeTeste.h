#ifndef PROCESSADORDETESTE_H
#define PROCESSADORDETESTE_H

#include "IProcessadorDeMensagens.h"

#include <QMutex>
#include <QVector>

#include <atomic>

// Destino de rotas nos testes: guarda cada mensagem, a thread que a tratou e quantas foram
// tratadas ao mesmo tempo.
class ProcessadorDeTeste : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    using IProcessadorDeMensagens::IProcessadorDeMensagens;

    void slot_processar(pbs::Message msg) override;

    QVector<pbs::Message> recebidas() const;
    QStringList codigos() const;
    int quantas() const;
    QVector<QThread *> threads() const;
    int maximoSimultaneas() const { return m_maximoSimultaneas; }

private:
    mutable QMutex m_mutex;
    QVector<pbs::Message> m_recebidas;
    QVector<QThread *> m_threads;
    std::atomic<int> m_simultaneas{0};
    std::atomic<int> m_maximoSimultaneas{0};
};

#endif
