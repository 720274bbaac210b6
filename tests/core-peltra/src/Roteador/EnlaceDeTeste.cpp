/*
 * Fake link that records, under one mutex, each send with its connection, the elapsed milliseconds
 * of each reconnection request and each resumed connection. Every getter returns a copy taken
 * under the same lock, so test threads and sending threads can use it together.
 */
#include "EnlaceDeTeste.h"

#include <QThread>

EnlaceDeTeste::EnlaceDeTeste()
{
    // Started at construction, so every value in reinicios is measured from the link's creation.
    m_relogio.start();
}

void EnlaceDeTeste::envia(const std::string &dados, QIODevice *conexao)
{
    QMutexLocker trava(&m_mutex);
    m_envios.append({QByteArray::fromStdString(dados), conexao});
}

void EnlaceDeTeste::reiniciaConexao()
{
    QMutexLocker trava(&m_mutex);
    m_reinicios.append(m_relogio.elapsed());
}

void EnlaceDeTeste::retomaLeitura(QIODevice *conexao)
{
    QMutexLocker trava(&m_mutex);
    m_retomadas.append(conexao);
}

QVector<QIODevice *> EnlaceDeTeste::retomadas() const
{
    QMutexLocker trava(&m_mutex);
    return m_retomadas;
}

QVector<EnlaceDeTeste::Envio> EnlaceDeTeste::envios() const
{
    QMutexLocker trava(&m_mutex);
    return m_envios;
}

QVector<qint64> EnlaceDeTeste::reinicios() const
{
    QMutexLocker trava(&m_mutex);
    return m_reinicios;
}

void EnlaceDeTeste::recebeDeOutraThread(const QByteArray &dados, QIODevice *conexao)
{
    // The lambda captures the data by value; start, wait and delete all happen before returning,
    // so the signal comes from another thread while the caller still blocks until it is emitted.
    QThread *thread = QThread::create([this, dados, conexao] { emit recebe(dados, conexao); });
    thread->start();
    thread->wait();
    delete thread;
}
