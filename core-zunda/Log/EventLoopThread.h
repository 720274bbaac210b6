#ifndef EVENTLOOPTHREAD_H
#define EVENTLOOPTHREAD_H

#include <QThread>

// Thread de um componente de vida longa: roda um laço de eventos até o fim do processo.
class EventLoopThread : public QThread
{
    Q_OBJECT
public:
    EventLoopThread(QObject *parent, const QString &nome);
    ~EventLoopThread() override;

    QString nome() const { return m_nome; }

protected:
    void run() override;

private:
    QString m_nome;
};

#endif
