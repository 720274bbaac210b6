#ifndef IROTEADORDEMENSAGENS_H
#define IROTEADORDEMENSAGENS_H

#include "Message.h"

#include <QString>
#include <QThread>

class IProcessadorDeMensagens;

// Central entre os processadores: cada um entrega mensagens com o seu nome de origem e o roteador
// as repassa, na sua thread, ao processador cadastrado para a origem e o código.
class IRoteadorDeMensagens : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

    // Pode ser chamada de qualquer thread; a mensagem vai copiada.
    virtual void enviaMensagem(const QString &origem, const pbs::Message &msg) = 0;
    // Código vazio cadastra a rota geral da origem, usada quando não há rota para o código exato.
    virtual void cadastraProcessador(const QString &origem, const QString &codigo,
                                     IProcessadorDeMensagens *processador) = 0;
    // Thread em que o roteador entrega as mensagens.
    virtual QThread *obtemThread() = 0;
};

#endif
