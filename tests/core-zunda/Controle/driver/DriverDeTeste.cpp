// Driver do equipamento para os testes: guarda os argumentos de cada chamada e responde pela tabela
// que o teste preenche. Resposta ausente da tabela: texto vazio; marcada como nula: ponteiro nulo;
// marcada como exceção: a chamada lança std::runtime_error.
#include "ConvencaoDeChamada.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Resposta
{
    enum Tipo { Texto, Nula, Excecao } tipo = Texto;
    std::string texto;
};

std::mutex mutexDoDriver;
std::map<std::string, Resposta> tabelaDeRespostas;
std::vector<std::vector<std::string>> chamadas;
std::string ultimaResposta;
std::string argumentoLido;

std::string texto(const char *valor)
{
    return valor ? std::string(valor) : std::string("(nulo)");
}

std::string texto(int valor)
{
    return std::to_string(valor);
}

template <typename... Argumentos>
const char *atende(const char *funcao, Argumentos... argumentos)
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    chamadas.push_back({funcao, texto(argumentos)...});
    const auto resposta = tabelaDeRespostas.find(funcao);
    if (resposta == tabelaDeRespostas.end())
        ultimaResposta.clear();
    else if (resposta->second.tipo == Resposta::Nula)
        return nullptr;
    else if (resposta->second.tipo == Resposta::Excecao)
        throw std::runtime_error("falha no driver");
    else
        ultimaResposta = resposta->second.texto;
    return ultimaResposta.c_str();
}

} // namespace

extern "C" {

// Controle usado só pelos testes.
void teste_limpa()
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    tabelaDeRespostas.clear();
    chamadas.clear();
}

void teste_responde(const char *funcao, const char *resposta)
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    tabelaDeRespostas[funcao] = resposta ? Resposta{Resposta::Texto, resposta} : Resposta{Resposta::Nula, {}};
}

void teste_lanca(const char *funcao)
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    tabelaDeRespostas[funcao] = Resposta{Resposta::Excecao, {}};
}

int teste_quantidadeDeChamadas()
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    return static_cast<int>(chamadas.size());
}

// Índice 0 é o nome da exportação; depois vêm os argumentos, inteiros em decimal.
const char *teste_argumento(int chamada, int indice)
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    if (chamada < 0 || chamada >= static_cast<int>(chamadas.size()) || indice < 0
        || indice >= static_cast<int>(chamadas[chamada].size()))
        return nullptr;
    argumentoLido = chamadas[chamada][indice];
    return argumentoLido.c_str();
}

// As exportações do driver.
const char *SAT_CHAMADA AtivarSAT(int sessao, int subComando, const char *codigo, const char *cnpj, int uf)
{
    return atende("AtivarSAT", sessao, subComando, codigo, cnpj, uf);
}

const char *SAT_CHAMADA ComunicarCertificadoICPBRASIL(int sessao, const char *codigo, const char *certificado)
{
    return atende("ComunicarCertificadoICPBRASIL", sessao, codigo, certificado);
}

const char *SAT_CHAMADA EnviarDadosVenda(int sessao, const char *codigo, const char *dados)
{
    return atende("EnviarDadosVenda", sessao, codigo, dados);
}

const char *SAT_CHAMADA CancelarUltimaVenda(int sessao, const char *codigo, const char *chave, const char *dados)
{
    return atende("CancelarUltimaVenda", sessao, codigo, chave, dados);
}

const char *SAT_CHAMADA ConsultarSAT(int sessao)
{
    return atende("ConsultarSAT", sessao);
}

const char *SAT_CHAMADA TesteFimAFim(int sessao, const char *codigo, const char *dados)
{
    return atende("TesteFimAFim", sessao, codigo, dados);
}

const char *SAT_CHAMADA ConsultarStatusOperacional(int sessao, const char *codigo)
{
    return atende("ConsultarStatusOperacional", sessao, codigo);
}

const char *SAT_CHAMADA ConsultarStatusOperacionalMFE(int sessao, const char *codigo)
{
    return atende("ConsultarStatusOperacionalMFE", sessao, codigo);
}

const char *SAT_CHAMADA ConsultarNumeroSessao(int sessao, const char *codigo, int sessaoConsultada)
{
    return atende("ConsultarNumeroSessao", sessao, codigo, sessaoConsultada);
}

const char *SAT_CHAMADA ConfigurarInterfaceDeRede(int sessao, const char *codigo, const char *dados)
{
    return atende("ConfigurarInterfaceDeRede", sessao, codigo, dados);
}

const char *SAT_CHAMADA ConfigurarInterfaceDeRedeMFE(int sessao, const char *codigo, const char *dados)
{
    return atende("ConfigurarInterfaceDeRedeMFE", sessao, codigo, dados);
}

const char *SAT_CHAMADA AssociarAssinatura(int sessao, const char *codigo, const char *cnpjs, const char *assinatura)
{
    return atende("AssociarAssinatura", sessao, codigo, cnpjs, assinatura);
}

const char *SAT_CHAMADA AtualizarSoftwareSAT(int sessao, const char *codigo)
{
    return atende("AtualizarSoftwareSAT", sessao, codigo);
}

const char *SAT_CHAMADA ExtrairLogs(int sessao, const char *codigo)
{
    return atende("ExtrairLogs", sessao, codigo);
}

const char *SAT_CHAMADA BloquearSAT(int sessao, const char *codigo)
{
    return atende("BloquearSAT", sessao, codigo);
}

const char *SAT_CHAMADA DesbloquearSAT(int sessao, const char *codigo)
{
    return atende("DesbloquearSAT", sessao, codigo);
}

const char *SAT_CHAMADA TrocarCodigoDeAtivacao(int sessao, const char *codigo, int opcao, const char *novo,
                                               const char *confirmacao)
{
    return atende("TrocarCodigoDeAtivacao", sessao, codigo, opcao, novo, confirmacao);
}

// A variante incompleta deixa esta exportação de fora.
#ifndef DRIVER_SEM_REINICIAR
const char *SAT_CHAMADA ReiniciarMFE(int sessao, const char *codigo)
{
    return atende("ReiniciarMFE", sessao, codigo);
}
#endif

} // extern "C"
