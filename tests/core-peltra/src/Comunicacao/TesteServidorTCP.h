/*
 * Declares the TCP server test suite; init runs before each test, and the shared log, held by
 * reference, must outlive the suite.
 */
#ifndef TESTESERVIDORTCP_H
#define TESTESERVIDORTCP_H

#include <QObject>

class LogDeTeste;

class TesteServidorTCP : public QObject
{
    Q_OBJECT
public:
    explicit TesteServidorTCP(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void recebeERespondeAConexaoCerta();
    void portaOcupadaSoRegistraOErro();

private:
    LogDeTeste &m_log;
};

#endif
