#ifndef TRAVACOMPRAZO_H
#define TRAVACOMPRAZO_H

#include <QMutex>

// Tenta o mutex por um prazo; quem não o obtém segue sem ele (e decide se avisa).
class TravaComPrazo
{
public:
    TravaComPrazo(QMutex &mutex, int prazoMs)
        : m_mutex(mutex)
        , m_obtida(mutex.tryLock(prazoMs))
    {
    }
    ~TravaComPrazo()
    {
        if (m_obtida)
            m_mutex.unlock();
    }
    TravaComPrazo(const TravaComPrazo &) = delete;
    TravaComPrazo &operator=(const TravaComPrazo &) = delete;

    bool obtida() const { return m_obtida; }

private:
    QMutex &m_mutex;
    const bool m_obtida;
};

#endif
