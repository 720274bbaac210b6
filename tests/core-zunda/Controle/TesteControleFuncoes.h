/*
 * Qt Test class for ControleFuncoes. Each _data slot feeds rows to the slot of the same stem, and
 * every test sends its requests through the one m_funcoes member declared here.
 */
#ifndef TESTECONTROLEFUNCOES_H
#define TESTECONTROLEFUNCOES_H

#include "ControladorEmTeste.h"
#include "ControleFuncoes.h"

#include <QObject>

class TesteControleFuncoes : public QObject
{
    Q_OBJECT
private slots:
    void funcoesSimples_data();
    void funcoesSimples();
    void falhasAntesDoDriver_data();
    void falhasAntesDoDriver();
    void vendaSegueComCodigoInvalido();
    void semEstadoNemDecodificacaoAindaRoda();
    void semResposta();
    void excecaoNoDriver();
    void estadoOperacional_data();
    void estadoOperacional();
    void extracaoDoLog_data();
    void extracaoDoLog();
    void diretorioSemEscrita();

private:
    ControladorEmTeste<ControleFuncoes> m_funcoes;
};

#endif
