#ifndef CLIENTEDAPONTE_H
#define CLIENTEDAPONTE_H

#include <QByteArray>
#include <QList>
#include <QVector>

class ConexaoComAPonte;
class Prazo;

namespace pbs {
class Message;
}

// Uma chamada da biblioteca: um pedido à ponte e a resposta de mesmo código.
// As chamadas saem uma de cada vez, entre as threads e entre os processos.
class ClienteDaPonte
{
public:
    // Corpo da resposta, ou vazio quando ela não vem no tempo limite ou a ponte não atende.
    static QByteArray chama(const QByteArray &codigo, const QList<QByteArray> &argumentos);

private:
    static QByteArray pedido(const QByteArray &codigo, const QList<QByteArray> &argumentos);
    static QByteArray aguardaResposta(ConexaoComAPonte &conexao, const QByteArray &codigo,
                                      const QVector<qint64> &sessoes, const Prazo &prazo);
    static QVector<qint64> sessoesAceitas(const QByteArray &codigo, const QList<QByteArray> &argumentos);
    static bool ehAResposta(pbs::Message &mensagem, const QByteArray &codigo, const QVector<qint64> &sessoes);
};

#endif
