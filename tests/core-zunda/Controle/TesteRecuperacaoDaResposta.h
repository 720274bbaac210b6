#ifndef TESTERECUPERACAODARESPOSTA_H
#define TESTERECUPERACAODARESPOSTA_H

#include <QObject>

// O desfecho da consulta pela sessão de uma venda sem resposta, pelas respostas que o equipamento
// dá a cada tentativa.
class TesteRecuperacaoDaResposta : public QObject
{
    Q_OBJECT

private slots:
    void desfechos_data();
    void desfechos();
    void desistenciaEncerraAEspera();
};

#endif
