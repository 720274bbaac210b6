/*
 * Test slots for the main window. init keeps the ZUNDA_NTP and ZUNDA_SEFAZ_URL variables in the
 * two fields, and cleanup puts them back after every test.
 */
#ifndef TESTEJANELAPRINCIPAL_H
#define TESTEJANELAPRINCIPAL_H

#include <QObject>

class TesteJanelaPrincipal : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void abreNaRedeComUmSoBotaoMarcado();
    void larguraFixaEAlturaLimitada();
    void estilosDepoisDaPartida();
    void sondasSemRespostaFalham();
    void sondasQueRespondem();
    void executavelDesenhaAJanelaEDizQuando();

private:
    QByteArray m_ntpAnterior;
    QByteArray m_sefazAnterior;
};

#endif
