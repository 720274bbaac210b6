#ifndef PORTALIVRE_H
#define PORTALIVRE_H

#include <QtGlobal>

// Uma porta TCP de 127.0.0.1 livre agora (o sistema escolhe).
quint16 portaLivre();

#endif
