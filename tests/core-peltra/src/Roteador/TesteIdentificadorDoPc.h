/*
 * Declares the PC identifier tests; init resets the stored settings and the identifier item before
 * each one.
 */
#ifndef TESTEIDENTIFICADORDOPC_H
#define TESTEIDENTIFICADORDOPC_H

#include <QObject>

class TesteIdentificadorDoPc : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void criaNaPrimeiraPartidaELeNaSegunda();
    void semChaveDaCifraCriaOutro();
    void chaveNegativaGuardadaDecifra();
};

#endif
