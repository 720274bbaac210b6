/*
 * Declares the probe cases; the LogDeTeste given to the constructor is held by reference, so it
 * must outlive this object, and the cases read the messages the probes write to it.
 */
#ifndef TESTESONDAS_H
#define TESTESONDAS_H

#include <QObject>

class LogDeTeste;

class TesteSondas : public QObject
{
    Q_OBJECT
public:
    explicit TesteSondas(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void carimboNtp_data();
    void carimboNtp();
    void respostaNtpDeServidorLocal();
    void datagramaCurtoEhDescartado();
    void respostaSoDoServidorConsultado();
    void nomeDoServidorEPortaInvalida();
    void sefaz_data();
    void sefaz();
    void sefazNaoAcumulaRespostas();

private:
    LogDeTeste &m_log;
};

#endif
