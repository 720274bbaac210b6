/*
 * Qt Test class for DocumentoDeRede and ControleRede. Each _data slot feeds rows to the slot of
 * the same stem, and every consulta test goes through the one m_rede.
 */
#ifndef TESTECONTROLEREDE_H
#define TESTECONTROLEREDE_H

#include "ControladorEmTeste.h"
#include "ControleRede.h"

#include <QObject>

class TesteControleRede : public QObject
{
    Q_OBJECT
private slots:
    void documentoDeUmaInterface_data();
    void documentoDeUmaInterface();
    void documentoPorPrioridade_data();
    void documentoPorPrioridade();
    void documentosProntosJuntadosDoMesmoJeito();
    void satConfiguraSoOCabo();
    void mfeConfiguraPorPrioridade();
    void mfeDesativadoUsaOCodigoPadrao();
    void falhasAntesDoDriver_data();
    void falhasAntesDoDriver();

private:
    ControladorEmTeste<ControleRede> m_rede;
};

#endif
