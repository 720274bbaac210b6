#ifndef TESTECONTROLEVINCULACAO_H
#define TESTECONTROLEVINCULACAO_H

#include "ControladorEmTeste.h"
#include "ControleVinculacao.h"

#include <QObject>

#include <memory>

class TesteControleVinculacao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void enviaOsDoisCnpjsComODesenvolvedorPrimeiro();
    void falhasAntesDoDriver_data();
    void falhasAntesDoDriver();
    void assinaturaVaziaERespostaCurta();

private:
    std::unique_ptr<ControladorEmTeste<ControleVinculacao>> m_vinculacao;
};

#endif
