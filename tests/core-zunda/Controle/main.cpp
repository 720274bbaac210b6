#include "AmbienteDeTeste.h"
#include "ExecutaTestes.h"
#include "LogDeTeste.h"
#include "TesteCodigoGuardado.h"
#include "TesteConferenciaDoCodigo.h"
#include "TesteControleAtivacao.h"
#include "TesteControleFimAFim.h"
#include "TesteControleFuncoes.h"
#include "TesteControleRede.h"
#include "TesteControleTrocaCod.h"
#include "TesteControleVinculacao.h"
#include "TesteDriverSefaz.h"
#include "TesteIView.h"
#include "TesteInterpretadores.h"
#include "TesteLeitorDaResposta.h"
#include "TesteRecuperacaoDaResposta.h"
#include "TesteSorteioDeSessoes.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    LogDeTeste logDoProcesso; // cada teste de controlador põe o seu por cima deste
    TesteDriverSefaz driver;
    TesteIView view; // cria a primeira tela do processo: confere o registro dos tipos
    TesteControleAtivacao ativacao; // o primeiro a pedir ao driver do processo: confere a sessão 1
    TesteControleVinculacao vinculacao;
    TesteControleFimAFim fimAFim;
    TesteControleTrocaCod troca;
    TesteControleRede rede;
    TesteControleFuncoes funcoes;
    TesteInterpretadores interpretadores;
    TesteCodigoGuardado codigoGuardado;
    TesteSorteioDeSessoes sorteio;
    TesteRecuperacaoDaResposta recuperacao;
    TesteLeitorDaResposta leitura;
    TesteConferenciaDoCodigo conferenciaDoCodigo;
    return executaTestes(argc, argv, {&driver, &view, &ativacao, &vinculacao, &fimAFim, &troca, &rede, &funcoes, &interpretadores,
                                      &codigoGuardado, &sorteio, &recuperacao, &leitura, &conferenciaDoCodigo});
}
