#ifndef TESTECONTROLEATIVACAO_H
#define TESTECONTROLEATIVACAO_H

#include "ControladorEmTeste.h"
#include "ControleAtivacao.h"

#include <QObject>

#include <memory>

class TesteControleAtivacao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void ativaComOsArgumentosDoPedido();
    void falhasAntesDoDriver_data();
    void falhasAntesDoDriver();
    void qualquerRespostaEhSucesso_data();
    void qualquerRespostaEhSucesso();
    void primeiraPalavraDaUfEDoSubcomando_data();
    void primeiraPalavraDaUfEDoSubcomando();
    void digitosDoCnpj_data();
    void digitosDoCnpj();

private:
    std::unique_ptr<ControladorEmTeste<ControleAtivacao>> m_ativacao;
};

#endif
