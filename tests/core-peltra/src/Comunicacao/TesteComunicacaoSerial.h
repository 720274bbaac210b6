/*
 * Declares the serial link test suite as a QObject whose private slots QtTest runs as test
 * functions. init runs before each test, and each _data slot supplies the rows for the test of the
 * same name. The shared test log is held by reference, so it must outlive the suite.
 */
#ifndef TESTECOMUNICACAOSERIAL_H
#define TESTECOMUNICACAOSERIAL_H

#include <QObject>

class LogDeTeste;

class TesteComunicacaoSerial : public QObject
{
    Q_OBJECT
public:
    explicit TesteComunicacaoSerial(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void alternaEntreDuasPortasDoEquipamento();
    void portaDiferenteNuncaEhEscolhida_data();
    void portaDiferenteNuncaEhEscolhida();
    void descobertaPorSistema_data();
    void descobertaPorSistema();
    void semPortaDizPorQueUmaVez();
    void equipamentoUsbSemPorta();
    void motivoDaFalhaAoAbrir();
    void portaFixaAusenteDizQueSumiu();
    void enviarSemPortaDescarta();
    void portaFixaLevaETrazBytes();
    void escritaQueNaoSaiEhFalha();
    void quedaEVoltaDaPortaFixa();

private:
    LogDeTeste &m_log;
};

#endif
