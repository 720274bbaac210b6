/*
 * Declares the Qt Test slots for `CifraDeValores`: byte layout, round trips over compression and
 * integrity modes, tamper and wrong-key detection, and invalid input.
 */
#ifndef TESTECIFRADEVALORES_H
#define TESTECIFRADEVALORES_H

#include <QObject>

class TesteCifraDeValores : public QObject
{
    Q_OBJECT
private slots:
    void formaEmBytes_data();
    void formaEmBytes();
    void idaEVolta_data();
    void idaEVolta();
    void textoVazioOcupa23Bytes();
    void chaveErradaFalhaNaIntegridade();
    void qualquerByteAlteradoFalhaNaIntegridade();
    void entradasInvalidas();
    void cifrasDoMesmoTextoDiferem();
};

#endif
