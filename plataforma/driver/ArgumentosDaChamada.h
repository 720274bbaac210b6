#ifndef ARGUMENTOSDACHAMADA_H
#define ARGUMENTOSDACHAMADA_H

#include <QByteArray>
#include <QList>

// Argumentos de uma chamada da biblioteca no corpo da mensagem, sem perda:
// cada um como "<tamanho em bytes, decimal>:<bytes>," (a sessão é o primeiro, em decimal).
class ArgumentosDaChamada
{
public:
    static QByteArray codifica(const QList<QByteArray> &argumentos);
    // Falso (e lista vazia) quando o corpo não segue o formato.
    static bool decodifica(const QByteArray &corpo, QList<QByteArray> *argumentos);
};

#endif
