#include "ExportacoesDoDriver.h"

#include "ClienteDaPonte.h"

namespace {

// A resposta devolvida a cada thread fica aqui até a próxima chamada dela.
thread_local QByteArray respostaDaThread;

QByteArray argumento(const char *texto)
{
    return texto ? QByteArray(texto) : QByteArray();
}

QByteArray argumento(int numero)
{
    return QByteArray::number(numero);
}

// Nome da exportação como código; a sessão e os demais argumentos, na ordem, no corpo.
// Nenhuma exceção atravessa a fronteira C: falha vira resposta vazia, como a falta de resposta.
template <typename... Argumentos>
const char *chama(const char *exportacao, Argumentos... argumentos)
{
    try {
        respostaDaThread = ClienteDaPonte::chama(exportacao, {argumento(argumentos)...});
    } catch (...) {
        respostaDaThread = QByteArray();
    }
    return respostaDaThread.constData();
}

} // namespace

extern "C" {

const char *SAT_CHAMADA AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao, const char *CNPJ,
                                  int cUF)
{
    return chama("AtivarSAT", numeroSessao, subComando, codigoDeAtivacao, CNPJ, cUF);
}

const char *SAT_CHAMADA ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao,
                                                      const char *certificado)
{
    return chama("ComunicarCertificadoICPBRASIL", numeroSessao, codigoDeAtivacao, certificado);
}

const char *SAT_CHAMADA EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    return chama("EnviarDadosVenda", numeroSessao, codigoDeAtivacao, dadosVenda);
}

const char *SAT_CHAMADA CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao, const char *chave,
                                            const char *dadosCancelamento)
{
    return chama("CancelarUltimaVenda", numeroSessao, codigoDeAtivacao, chave, dadosCancelamento);
}

const char *SAT_CHAMADA ConsultarSAT(int numeroSessao)
{
    return chama("ConsultarSAT", numeroSessao);
}

const char *SAT_CHAMADA TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    return chama("TesteFimAFim", numeroSessao, codigoDeAtivacao, dadosVenda);
}

const char *SAT_CHAMADA ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama("ConsultarStatusOperacional", numeroSessao, codigoDeAtivacao);
}

const char *SAT_CHAMADA ConsultarStatusOperacionalMFE(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama("ConsultarStatusOperacionalMFE", numeroSessao, codigoDeAtivacao);
}

const char *SAT_CHAMADA ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao, int cNumeroDeSessao)
{
    return chama("ConsultarNumeroSessao", numeroSessao, codigoDeAtivacao, cNumeroDeSessao);
}

const char *SAT_CHAMADA ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao,
                                                  const char *dadosConfiguracao)
{
    return chama("ConfigurarInterfaceDeRede", numeroSessao, codigoDeAtivacao, dadosConfiguracao);
}

const char *SAT_CHAMADA ConfigurarInterfaceDeRedeMFE(int numeroSessao, const char *codigoDeAtivacao,
                                                     const char *dadosConfiguracao)
{
    return chama("ConfigurarInterfaceDeRedeMFE", numeroSessao, codigoDeAtivacao, dadosConfiguracao);
}

const char *SAT_CHAMADA AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao, const char *CNPJvalue,
                                           const char *assinaturaCNPJs)
{
    return chama("AssociarAssinatura", numeroSessao, codigoDeAtivacao, CNPJvalue, assinaturaCNPJs);
}

const char *SAT_CHAMADA AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama("AtualizarSoftwareSAT", numeroSessao, codigoDeAtivacao);
}

const char *SAT_CHAMADA ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama("ExtrairLogs", numeroSessao, codigoDeAtivacao);
}

const char *SAT_CHAMADA BloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama("BloquearSAT", numeroSessao, codigoDeAtivacao);
}

const char *SAT_CHAMADA DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama("DesbloquearSAT", numeroSessao, codigoDeAtivacao);
}

const char *SAT_CHAMADA TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao, int opcao,
                                               const char *novoCodigo, const char *confNovoCodigo)
{
    return chama("TrocarCodigoDeAtivacao", numeroSessao, codigoDeAtivacao, opcao, novoCodigo, confNovoCodigo);
}

const char *SAT_CHAMADA ReiniciarMFE(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama("ReiniciarMFE", numeroSessao, codigoDeAtivacao);
}

} // extern "C"
