/*
 * Declares the Qt Test slots for stored activation codes. The _data slot feeds rows to
 * valorEmClaroEhRegravadoCifrado.
 */
#ifndef TESTECODIGOGUARDADO_H
#define TESTECODIGOGUARDADO_H

#include <QObject>

class TesteCodigoGuardado : public QObject
{
    Q_OBJECT
private slots:
    void gravaCifradoELeEmClaro();
    void semNadaGuardadoLeVazio();
    void valorEmClaroEhRegravadoCifrado_data();
    void valorEmClaroEhRegravadoCifrado();
};

#endif
