/*
 * QtTest case exercising TradutorDRS: each private slot runs as a test after init, and
 * versaoDoDriverSegueOPedido_data feeds rows to versaoDoDriverSegueOPedido.
 */
#ifndef TESTETRADUTORDRS_H
#define TESTETRADUTORDRS_H

#include <QObject>

class LogDeTeste;

class TesteTradutorDRS : public QObject
{
    Q_OBJECT
public:
    explicit TesteTradutorDRS(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void pedidoEmTresLeiturasChegaUmaVez();
    void pedidosNoMesmoPedacoEEntrePedacosChegamEmOrdem();
    void versaoDoDriverSegueOPedido_data();
    void versaoDoDriverSegueOPedido();
    void respostaVaiParaAConexaoDoPedido();
    void entradaQuebradaSoVaiParaOLog();
    void corpoGrandeNaoTomaAReservaDosComuns();
    void conexaoComPedidosDemaisEsperaAFilaAndar();

private:
    /* Held only by reference, so the log passed in must outlive this test object. */
    LogDeTeste &m_log;
};

#endif
