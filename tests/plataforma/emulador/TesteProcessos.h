/*
 * Declares the process-level test slots; linhaDeComando_data supplies the rows that linhaDeComando
 * runs over.
 */
#ifndef TESTEPROCESSOS_H
#define TESTEPROCESSOS_H

#include <QObject>

class TesteProcessos : public QObject
{
    Q_OBJECT
private slots:
    void emuladorAtendePeloPseudoTerminal();
    void mensagemParadaEDescartada();
    void respostaDaVendaRetida();
    void estadoDanificadoImpedeAPartida();
    void linhaDeComando_data();
    void linhaDeComando();
    void emitenteInvalidoNasConfiguracoes();
    void receptorEscreveCadaRelatorio();
};

#endif
