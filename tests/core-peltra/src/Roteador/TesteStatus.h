/*
 * QtTest case: each private slot runs as a test after init, and statusDoAplicativo_data feeds rows
 * to statusDoAplicativo.
 */
#ifndef TESTESTATUS_H
#define TESTESTATUS_H

#include <QObject>

class LogDeTeste;

class TesteStatus : public QObject
{
    Q_OBJECT
public:
    explicit TesteStatus(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void relatoriosSaemACadaPeriodoComSequencia();
    void camposDoRelatorioNaOrdem();
    void respostaDoReceptorSoVaiParaOLog();
    void statusDoAplicativo_data();
    void statusDoAplicativo();

private:
    LogDeTeste &m_log;
};

#endif
