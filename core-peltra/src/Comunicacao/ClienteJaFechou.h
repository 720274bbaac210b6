#ifndef CLIENTEJAFECHOU_H
#define CLIENTEJAFECHOU_H

#include <QtGlobal>

// Verdadeiro quando o outro lado do socket (não bloqueante) já mandou o fim e não resta nada para
// ler. Não consome nada do socket.
bool clienteJaFechou(qintptr descritor);
// Verdadeiro quando há bytes do cliente no sistema ainda não lidos.
bool clienteTemBytes(qintptr descritor);

#endif
