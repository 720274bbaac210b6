#include "ReceptorQueNaoLe.h"

#include <unistd.h>

ReceptorQueNaoLe::ReceptorQueNaoLe()
{
    listen(QHostAddress::LocalHost, 0);
}

ReceptorQueNaoLe::~ReceptorQueNaoLe()
{
    for (qintptr descritor : qAsConst(m_descritores))
        ::close(int(descritor));
}

// Sem QTcpSocket em volta: ele leria os bytes para o próprio buffer.
void ReceptorQueNaoLe::incomingConnection(qintptr descritor)
{
    m_descritores.append(descritor);
}
