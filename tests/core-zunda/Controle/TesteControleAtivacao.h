#ifndef TESTECONTROLEATIVACAO_H
#define TESTECONTROLEATIVACAO_H

#include <QObject>

class ControleAtivacao;
class ViewDeTeste;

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
    ControleAtivacao *m_controle = nullptr;
    ViewDeTeste *m_view = nullptr;
};

#endif
