/*
 * Records each delivered message with the thread that handled it and tracks the highest number of
 * slot_processar calls that ran at once.
 */
#include "ProcessadorDeTeste.h"

#include <QThread>

#include <algorithm>

void ProcessadorDeTeste::slot_processar(pbs::Message msg)
{
    // The incremented value is this call's own concurrency level: 1 when alone, 2 if another call
    // is already inside.
    const int agora = ++m_simultaneas;
    m_maximoSimultaneas = std::max(m_maximoSimultaneas.load(), agora);
    // Uma pausa curta dá a um segundo chamador concorrente a chance de aparecer.
    QThread::yieldCurrentThread();
    {
        QMutexLocker trava(&m_mutex);
        m_recebidas.append(msg);
        m_threads.append(QThread::currentThread());
    }
    --m_simultaneas;
}

QVector<pbs::Message> ProcessadorDeTeste::recebidas() const
{
    QMutexLocker trava(&m_mutex);
    return m_recebidas;
}

QStringList ProcessadorDeTeste::codigos() const
{
    QStringList codigos;
    // Goes through recebidas(), which copies under the lock, so the mutex is not held while the
    // list is built.
    for (const pbs::Message &msg : recebidas())
        codigos << QString::fromUtf8(msg.code());
    return codigos;
}

int ProcessadorDeTeste::quantas() const
{
    QMutexLocker trava(&m_mutex);
    return m_recebidas.size();
}

QVector<QThread *> ProcessadorDeTeste::threads() const
{
    QMutexLocker trava(&m_mutex);
    return m_threads;
}
