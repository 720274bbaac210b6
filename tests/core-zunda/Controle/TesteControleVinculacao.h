/*
 * Qt Test class for ControleVinculacao; falhasAntesDoDriver_data feeds falhasAntesDoDriver, and
 * every slot uses the shared m_vinculacao wrapper.
 */
#ifndef TESTECONTROLEVINCULACAO_H
#define TESTECONTROLEVINCULACAO_H

#include "ControladorEmTeste.h"
#include "ControleVinculacao.h"

#include <QObject>

class TesteControleVinculacao : public QObject
{
    Q_OBJECT
private slots:
    void enviaOsDoisCnpjsComODesenvolvedorPrimeiro();
    void falhasAntesDoDriver_data();
    void falhasAntesDoDriver();
    void assinaturaVaziaERespostaCurta();

private:
    ControladorEmTeste<ControleVinculacao> m_vinculacao;
};

#endif
