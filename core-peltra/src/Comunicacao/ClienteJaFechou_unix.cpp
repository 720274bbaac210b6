/*
 * Peeks one byte without blocking or consuming it: recv returning 0 means the peer closed, above 0
 * means unread bytes remain.
 */
#include "ClienteJaFechou.h"

#include <sys/socket.h>

bool clienteJaFechou(qintptr descritor)
{
    if (descritor < 0)
        return true;
    char byte;
    return ::recv(int(descritor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool clienteTemBytes(qintptr descritor)
{
    char byte;
    return descritor >= 0 && ::recv(int(descritor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}
