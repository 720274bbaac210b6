/*
 * Declares the data-driven QtTest slots for the argument body format.
 */
#ifndef TESTEARGUMENTOSDACHAMADA_H
#define TESTEARGUMENTOSDACHAMADA_H

#include <QObject>

class TesteArgumentosDaChamada : public QObject
{
    Q_OBJECT
private slots:
    void formatoDoCorpo();
    void idaEVolta_data();
    void idaEVolta();
    void corpoMalformadoRecusado_data();
    void corpoMalformadoRecusado();
};

#endif
