#ifndef TESTECONTROLETROCACOD_H
#define TESTECONTROLETROCACOD_H

#include "ControladorEmTeste.h"
#include "ControleTrocaCod.h"

#include <QObject>

#include <memory>

class TesteControleTrocaCod : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void trocaComOCodigoAtualComoVeio();
    void opcaoDaPrimeiraPalavra_data();
    void opcaoDaPrimeiraPalavra();
    void falhasAntesDoDriver_data();
    void falhasAntesDoDriver();

private:
    std::unique_ptr<ControladorEmTeste<ControleTrocaCod>> m_troca;
};

#endif
