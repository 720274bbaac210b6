/*
 * QtTest case exercising TradutorCSE: each private slot runs as a test after init, and each _data
 * slot feeds rows to its same-named test.
 */
#ifndef TESTETRADUTORCSE_H
#define TESTETRADUTORCSE_H

#include <QObject>

class LogDeTeste;

class TesteTradutorCSE : public QObject
{
    Q_OBJECT
public:
    explicit TesteTradutorCSE(LogDeTeste &log) : m_log(log) {}

private slots:
    /* Clears the shared log and sets the PC identifier that the tests expect to find in the IDCC
       header. */
    void init();
    void pedidosSoSaemDepoisDaConexao();
    void reconectaACadaSegundoEnquantoDesconectado();
    void quedaReiniciaOsItensEPedeReconexao();
    void respostasLidasDaSerial_data();
    void respostasLidasDaSerial();
    void umPedidoDeCadaVez();
    void abandonoERespostaAtrasada();
    void bloqueioAcabaNoPrazoDaFuncao();
    void prazoDaFuncaoAbandonaComQuemEspera_data();
    void prazoDaFuncaoAbandonaComQuemEspera();
    void pedidosQueNaoTeriamResposta();
    void mensagemParadaEhDescartada();

private:
    LogDeTeste &m_log;
};

#endif
