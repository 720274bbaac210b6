#ifndef IPROCESSADORDEMENSAGENS_H
#define IPROCESSADORDEMENSAGENS_H

#include "Message.h"

#include <QObject>
#include <QString>

// Componente que recebe mensagens do roteador na sua própria thread, uma de cada vez.
// O nome identifica o processador como origem das mensagens que ele entrega ao roteador.
class IProcessadorDeMensagens : public QObject
{
    Q_OBJECT
public:
    explicit IProcessadorDeMensagens(const QString &nome);

    // Chega a slot_processar na thread do processador: enfileirada quando ela é outra.
    void processa(const pbs::Message &msg);
    QString nome() const { return m_nome; }

    // Mensagens atravessam threads em sinais enfileirados: o tipo precisa estar registrado.
    static void registraTipoMensagem(const QString &contextoLog);

signals:
    void signal_processar(pbs::Message m);

public slots:
    virtual void slot_processar(pbs::Message msg) = 0;

protected:
    // Entrega ao roteador do registro, com o nome deste processador como origem.
    void enviaAoRoteador(const pbs::Message &msg) const;

private:
    const QString m_nome;
};

#endif
