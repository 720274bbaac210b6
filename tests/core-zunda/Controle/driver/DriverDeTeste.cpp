// Driver do equipamento para os testes: guarda os argumentos de cada chamada e responde pela tabela
// que o teste preenche. Resposta ausente da tabela: texto vazio; marcada como nula: ponteiro nulo;
// marcada como exceção: a chamada lança std::runtime_error. Uma função segurada fica presa, já
// anotada, até o teste soltá-la: o equipamento que demora a responder.
#include "ChamadasDoDriver.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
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
std::set<std::string> seguradas;
std::condition_variable soltura;

std::string texto(const char *valor)
{
    return valor ? std::string(valor) : std::string("(nulo)");
}

std::string texto(int valor)
{
    return std::to_string(valor);
}

// Atende a chamada de nome `funcao`, com os argumentos na ordem da declaração.
struct Atendimento
{
    const char *funcao;

    template <typename... Argumentos>
    const char *operator()(Argumentos... argumentos) const
    {
        std::unique_lock<std::mutex> trava(mutexDoDriver);
        chamadas.push_back({funcao, texto(argumentos)...});
        soltura.wait(trava, [this] { return seguradas.count(funcao) == 0; });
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
};

} // namespace

extern "C" {

// Controle usado só pelos testes.
void teste_limpa()
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    tabelaDeRespostas.clear();
    chamadas.clear();
    seguradas.clear();
    soltura.notify_all();
}

void teste_segura(const char *funcao)
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    seguradas.insert(funcao);
}

void teste_solta(const char *funcao)
{
    std::lock_guard<std::mutex> trava(mutexDoDriver);
    seguradas.erase(funcao);
    soltura.notify_all();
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

// As exportações do driver, pela declaração única: uma assinatura que não confere não compila.
// A variante incompleta esconde ReiniciarMFE pelo script de versão do ligador.
#define DRIVER_DE_TESTE_DEFINE(nome, parametros, argumentos)                                                       \
    const char *SAT_CHAMADA nome parametros                                                                       \
    {                                                                                                             \
        return Atendimento{#nome} argumentos;                                                                     \
    }
ZUNDA_CHAMADAS_DO_DRIVER(DRIVER_DE_TESTE_DEFINE)
#undef DRIVER_DE_TESTE_DEFINE

} // extern "C"
