/*
 * Declares the DadosDoSistema tests, which receive the test logger by reference to check the
 * warnings the data store writes.
 */
#ifndef TESTEDADOSDOSISTEMA_H
#define TESTEDADOSDOSISTEMA_H

#include <QObject>

class LogDeTeste;

class TesteDadosDoSistema : public QObject
{
    Q_OBJECT
public:
    explicit TesteDadosDoSistema(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void itemForaDaTabela_data();
    void itemForaDaTabela();
    void leiturasConcorrentesNuncaVeemValorPelaMetade();

private:
    LogDeTeste &m_log;
};

#endif
