/*
 * Declares the activation controller tests. Each _data slot feeds rows to the slot of the same
 * name, and m_ativacao keeps one controller for every slot.
 */
#ifndef TESTECONTROLEATIVACAO_H
#define TESTECONTROLEATIVACAO_H

#include "ControladorEmTeste.h"
#include "ControleAtivacao.h"

#include <QObject>

class TesteControleAtivacao : public QObject
{
    Q_OBJECT
private slots:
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
    ControladorEmTeste<ControleAtivacao> m_ativacao;
};

#endif
