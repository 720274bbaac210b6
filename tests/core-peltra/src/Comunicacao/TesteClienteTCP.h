/*
 * Declares the ClienteTCP suite; it shares a LogDeTeste that init clears before each test.
 */
#ifndef TESTECLIENTETCP_H
#define TESTECLIENTETCP_H

#include <QObject>

class LogDeTeste;

class TesteClienteTCP : public QObject
{
    Q_OBJECT
public:
    explicit TesteClienteTCP(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void cadaRelatorioNumaConexaoLimitadoA8192();
    void semReceptorUmaLinhaPorRelatorio();

private:
    /* Held by reference, so the log passed in must outlive the suite. */
    LogDeTeste &m_log;
};

#endif
