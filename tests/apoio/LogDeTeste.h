/*
 * Declares the recording logger; the mutex is mutable so the const queries can lock it too.
 */
#ifndef LOGDETESTE_H
#define LOGDETESTE_H

#include "ILogDebug.h"
#include "RegistroDeComponentes.h"

#include <QMutex>
#include <QVector>

// Logger que só guarda as chamadas; registra-se num registro próprio enquanto vive.
class LogDeTeste : public ILogDebug
{
    Q_OBJECT
public:
    struct Entrada
    {
        int nivel;
        QString contexto;
        QString mensagem;
    };

    LogDeTeste();
    ~LogDeTeste() override;

    void insereLog(int nivel, const QString &contexto, const QString &mensagem) override;

    QVector<Entrada> entradas() const;
    bool contem(int nivel, const QString &mensagem) const;
    bool algumaContem(const QString &trecho) const;
    void limpa();

    // The registry installed as global between construction and destruction.
    RegistroDeComponentes &registro() { return m_registro; }

private:
    mutable QMutex m_mutex;
    QVector<Entrada> m_entradas;
    RegistroDeComponentes m_registro;
    // The global registry found at construction, restored by the destructor.
    RegistroDeComponentes *m_registroAnterior;
};

#endif
