/*
 * Records every log call under a mutex and, while alive, installs its own registry, with itself
 * registered as log, as the global registroDeComponentes.
 */
#include "LogDeTeste.h"

LogDeTeste::LogDeTeste()
    : m_registroAnterior(registroDeComponentes)
{
    m_registro.registraLog(this);
    registroDeComponentes = &m_registro;
}

LogDeTeste::~LogDeTeste()
{
    // Puts back the registry saved at construction, so nested loggers must be destroyed in reverse
    // order of creation.
    registroDeComponentes = m_registroAnterior;
}

void LogDeTeste::insereLog(int nivel, const QString &contexto, const QString &mensagem)
{
    QMutexLocker trava(&m_mutex);
    m_entradas.append({nivel, contexto, mensagem});
}

QVector<LogDeTeste::Entrada> LogDeTeste::entradas() const
{
    QMutexLocker trava(&m_mutex);
    // Returns a copy, so callers read it without holding the lock.
    return m_entradas;
}

bool LogDeTeste::contem(int nivel, const QString &mensagem) const
{
    // Level and message must match exactly; the context is ignored.
    QMutexLocker trava(&m_mutex);
    for (const Entrada &entrada : m_entradas) {
        if (entrada.nivel == nivel && entrada.mensagem == mensagem)
            return true;
    }
    return false;
}

bool LogDeTeste::algumaContem(const QString &trecho) const
{
    QMutexLocker trava(&m_mutex);
    for (const Entrada &entrada : m_entradas) {
        if (entrada.mensagem.contains(trecho))
            return true;
    }
    return false;
}

void LogDeTeste::limpa()
{
    QMutexLocker trava(&m_mutex);
    m_entradas.clear();
}
