/*
 * Listening on port 0 lets the system pick; the server closes on return.
 */
#include "PortaLivre.h"

#include <QTcpServer>

quint16 portaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}
