#ifndef CLIENTESERIAL_H
#define CLIENTESERIAL_H

#include "Message.h"

#include <QList>
#include <QString>

// O lado da ponte na linha serial, como o teste o faz: abre a porta do emulador em modo cru,
// manda um pedido no formato da biblioteca e espera a mensagem de resposta.
class ClienteSerial
{
public:
    ClienteSerial() = default;
    ~ClienteSerial();
    ClienteSerial(const ClienteSerial &) = delete;
    ClienteSerial &operator=(const ClienteSerial &) = delete;

    bool abre(const QString &caminho);
    void fecha();
    // `argumentos` começa pela sessão. Falso se a resposta não chegar inteira no prazo.
    bool chama(const QByteArray &funcao, const QList<QByteArray> &argumentos, pbs::Message *resposta,
               int prazoMs = 30000);
    static QByteArray pedido(const QByteArray &funcao, const QList<QByteArray> &argumentos);
    bool escreve(const QByteArray &dados);
    bool esperaResposta(pbs::Message *resposta, int prazoMs = 30000);

private:

    int m_descritor = -1;
    pbs::Message m_recepcao;
};

#endif
