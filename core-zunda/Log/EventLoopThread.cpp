#include "EventLoopThread.h"

#include "ILogDebug.h"
#include "RegistroDeComponentes.h"

EventLoopThread::EventLoopThread(QObject *parent, const QString &nome)
    : QThread(parent)
    , m_nome(nome)
{
    setObjectName(nome);
}

EventLoopThread::~EventLoopThread() = default;

void EventLoopThread::run()
{
    if (registroDeComponentes && registroDeComponentes->obtemLog())
        registroDeComponentes->obtemLog()->insereLog(1, QStringLiteral("EventLoopThread"),
                                                      QStringLiteral("iniciando thread para %1").arg(m_nome));
    exec();
}
