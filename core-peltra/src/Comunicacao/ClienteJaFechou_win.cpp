#include "ClienteJaFechou.h"

#include <winsock2.h>

// Os sockets do Qt já são não bloqueantes: a espiada volta na hora.
bool clienteJaFechou(qintptr descritor)
{
    if (descritor < 0)
        return true;
    char byte;
    return ::recv(SOCKET(descritor), &byte, 1, MSG_PEEK) == 0;
}

bool clienteTemBytes(qintptr descritor)
{
    char byte;
    return descritor >= 0 && ::recv(SOCKET(descritor), &byte, 1, MSG_PEEK) > 0;
}
