/*
 * Names the thread after its component and, once started, logs at level 1 and runs the event loop
 * until it is told to quit.
 */
#include "EventLoopThread.h"

#include "Loga.h"

EventLoopThread::EventLoopThread(QObject *parent, const QString &nome)
    : QThread(parent)
    , m_nome(nome)
{
    setObjectName(nome);
}

EventLoopThread::~EventLoopThread() = default;

void EventLoopThread::run()
{
    loga(1, QStringLiteral("EventLoopThread"), QStringLiteral("iniciando thread para %1").arg(m_nome));
    exec();
}
