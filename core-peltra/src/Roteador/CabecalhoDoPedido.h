#ifndef CABECALHODOPEDIDO_H
#define CABECALHODOPEDIDO_H

#include <QByteArray>

// Marca, dentro do serviço, de qual conexão do driver veio um pedido: o lado do driver a põe no
// pedido, o lado do equipamento a guarda na fila dos pedidos escritos e a devolve na resposta.
// Nunca sai do processo: os dois lados a tiram antes de escrever.
inline QByteArray cabecalhoDoPedido()
{
    return QByteArrayLiteral("pedido-local");
}

#endif
