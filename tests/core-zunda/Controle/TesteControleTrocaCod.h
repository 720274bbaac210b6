/*
 * Qt Test class whose private slots run as test cases; each _data slot feeds rows to the slot of
 * the same name, and all share the one m_troca wrapper.
 */
#ifndef TESTECONTROLETROCACOD_H
#define TESTECONTROLETROCACOD_H

#include "ControladorEmTeste.h"
#include "ControleTrocaCod.h"

#include <QObject>

class TesteControleTrocaCod : public QObject
{
    Q_OBJECT
private slots:
    void trocaComOCodigoAtualComoVeio();
    void recusadaGuardaOCodigoAntigo();
    void opcaoDaPrimeiraPalavra_data();
    void opcaoDaPrimeiraPalavra();
    void falhasAntesDoDriver_data();
    void falhasAntesDoDriver();

private:
    ControladorEmTeste<ControleTrocaCod> m_troca;
};

#endif
