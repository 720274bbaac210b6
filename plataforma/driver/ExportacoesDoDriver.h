#ifndef EXPORTACOESDODRIVER_H
#define EXPORTACOESDODRIVER_H

// As funções da biblioteca do driver: o primeiro argumento é sempre o número da sessão, os
// textos vão e voltam em UTF-8 terminados em NUL. A resposta são campos separados por "|";
// texto vazio (nunca nulo) quando a ponte não responde no tempo limite. O texto devolvido
// vale até a próxima chamada da mesma thread.

#include "ConvencaoDeChamada.h"

#include <QtGlobal>

#if defined(DLLSAT_CONSTRUCAO)
#define DLLSAT_API Q_DECL_EXPORT
#else
#define DLLSAT_API Q_DECL_IMPORT
#endif

extern "C" {

DLLSAT_API const char *SAT_CHAMADA AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao,
                                             const char *CNPJ, int cUF);
DLLSAT_API const char *SAT_CHAMADA ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao,
                                                                 const char *certificado);
DLLSAT_API const char *SAT_CHAMADA EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao,
                                                    const char *dadosVenda);
DLLSAT_API const char *SAT_CHAMADA CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao,
                                                       const char *chave, const char *dadosCancelamento);
DLLSAT_API const char *SAT_CHAMADA ConsultarSAT(int numeroSessao);
DLLSAT_API const char *SAT_CHAMADA TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao,
                                                const char *dadosVenda);
DLLSAT_API const char *SAT_CHAMADA ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao);
DLLSAT_API const char *SAT_CHAMADA ConsultarStatusOperacionalMFE(int numeroSessao, const char *codigoDeAtivacao);
DLLSAT_API const char *SAT_CHAMADA ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao,
                                                         int cNumeroDeSessao);
DLLSAT_API const char *SAT_CHAMADA ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao,
                                                             const char *dadosConfiguracao);
DLLSAT_API const char *SAT_CHAMADA ConfigurarInterfaceDeRedeMFE(int numeroSessao, const char *codigoDeAtivacao,
                                                                const char *dadosConfiguracao);
DLLSAT_API const char *SAT_CHAMADA AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao,
                                                      const char *CNPJvalue, const char *assinaturaCNPJs);
DLLSAT_API const char *SAT_CHAMADA AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao);
DLLSAT_API const char *SAT_CHAMADA ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao);
DLLSAT_API const char *SAT_CHAMADA BloquearSAT(int numeroSessao, const char *codigoDeAtivacao);
DLLSAT_API const char *SAT_CHAMADA DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao);
DLLSAT_API const char *SAT_CHAMADA TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao,
                                                          int opcao, const char *novoCodigo,
                                                          const char *confNovoCodigo);
DLLSAT_API const char *SAT_CHAMADA ReiniciarMFE(int numeroSessao, const char *codigoDeAtivacao);

} // extern "C"

#endif
