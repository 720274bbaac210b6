#ifndef CHAMADASDODRIVER_H
#define CHAMADASDODRIVER_H

// As chamadas da biblioteca do driver, declaradas uma vez só: quem exporta, quem carrega, quem
// grava para os testes e quem atende no equipamento emulado se montam por esta lista, de modo que
// uma chamada nova ou mudada é conferida pelo compilador em todos eles.
//
// X(nome, (parâmetros), (argumentos)): o primeiro parâmetro é sempre o número da sessão; inteiros
// são int de 32 bits, textos são UTF-8 terminados em NUL; toda chamada devolve um texto.

#include "ConvencaoDeChamada.h"

#define ZUNDA_CHAMADAS_DO_DRIVER(X)                                                                              \
    X(AtivarSAT, (int numeroSessao, int subComando, const char *codigoDeAtivacao, const char *CNPJ, int cUF),    \
      (numeroSessao, subComando, codigoDeAtivacao, CNPJ, cUF))                                                   \
    X(ComunicarCertificadoICPBRASIL, (int numeroSessao, const char *codigoDeAtivacao, const char *certificado),  \
      (numeroSessao, codigoDeAtivacao, certificado))                                                             \
    X(EnviarDadosVenda, (int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda),                \
      (numeroSessao, codigoDeAtivacao, dadosVenda))                                                              \
    X(CancelarUltimaVenda,                                                                                       \
      (int numeroSessao, const char *codigoDeAtivacao, const char *chave, const char *dadosCancelamento),        \
      (numeroSessao, codigoDeAtivacao, chave, dadosCancelamento))                                                \
    X(ConsultarSAT, (int numeroSessao), (numeroSessao))                                                          \
    X(TesteFimAFim, (int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda),                    \
      (numeroSessao, codigoDeAtivacao, dadosVenda))                                                              \
    X(ConsultarStatusOperacional, (int numeroSessao, const char *codigoDeAtivacao), (numeroSessao, codigoDeAtivacao)) \
    X(ConsultarStatusOperacionalMFE, (int numeroSessao, const char *codigoDeAtivacao),                          \
      (numeroSessao, codigoDeAtivacao))                                                                          \
    X(ConsultarNumeroSessao, (int numeroSessao, const char *codigoDeAtivacao, int cNumeroDeSessao),              \
      (numeroSessao, codigoDeAtivacao, cNumeroDeSessao))                                                         \
    X(ConfigurarInterfaceDeRede, (int numeroSessao, const char *codigoDeAtivacao, const char *dadosConfiguracao), \
      (numeroSessao, codigoDeAtivacao, dadosConfiguracao))                                                       \
    X(ConfigurarInterfaceDeRedeMFE,                                                                              \
      (int numeroSessao, const char *codigoDeAtivacao, const char *dadosConfiguracao),                           \
      (numeroSessao, codigoDeAtivacao, dadosConfiguracao))                                                       \
    X(AssociarAssinatura,                                                                                        \
      (int numeroSessao, const char *codigoDeAtivacao, const char *CNPJvalue, const char *assinaturaCNPJs),      \
      (numeroSessao, codigoDeAtivacao, CNPJvalue, assinaturaCNPJs))                                              \
    X(AtualizarSoftwareSAT, (int numeroSessao, const char *codigoDeAtivacao), (numeroSessao, codigoDeAtivacao))  \
    X(ExtrairLogs, (int numeroSessao, const char *codigoDeAtivacao), (numeroSessao, codigoDeAtivacao))           \
    X(BloquearSAT, (int numeroSessao, const char *codigoDeAtivacao), (numeroSessao, codigoDeAtivacao))           \
    X(DesbloquearSAT, (int numeroSessao, const char *codigoDeAtivacao), (numeroSessao, codigoDeAtivacao))        \
    X(TrocarCodigoDeAtivacao,                                                                                    \
      (int numeroSessao, const char *codigoDeAtivacao, int opcao, const char *novoCodigo,                        \
       const char *confNovoCodigo),                                                                              \
      (numeroSessao, codigoDeAtivacao, opcao, novoCodigo, confNovoCodigo))                                       \
    X(ReiniciarMFE, (int numeroSessao, const char *codigoDeAtivacao), (numeroSessao, codigoDeAtivacao))

// O tipo de cada chamada (ChamadasDoDriver::AtivarSAT é o tipo da função AtivarSAT), o total de
// chamadas e quantos argumentos cada uma leva depois da sessão.
namespace ChamadasDoDriver {

// O MF-e é o equipamento do estado de código 23: lá valem as variantes ...MFE das chamadas.
constexpr int ufDoMfe = 23;

#define ZUNDA_TIPO_DA_CHAMADA(nome, parametros, argumentos) using nome = const char *SAT_CHAMADA parametros;
ZUNDA_CHAMADAS_DO_DRIVER(ZUNDA_TIPO_DA_CHAMADA)
#undef ZUNDA_TIPO_DA_CHAMADA

#define ZUNDA_CONTA_A_CHAMADA(nome, parametros, argumentos) +1
constexpr int quantidade = 0 ZUNDA_CHAMADAS_DO_DRIVER(ZUNDA_CONTA_A_CHAMADA);
#undef ZUNDA_CONTA_A_CHAMADA

template <typename Chamada>
struct Aridade;

template <typename... Parametros>
struct Aridade<const char *SAT_CHAMADA(int, Parametros...)>
{
    static constexpr int depoisDaSessao = sizeof...(Parametros);
};

template <typename Chamada>
constexpr int argumentosDepoisDaSessao()
{
    return Aridade<Chamada>::depoisDaSessao;
}

} // namespace ChamadasDoDriver

#endif
