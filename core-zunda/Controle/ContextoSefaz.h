#ifndef CONTEXTOSEFAZ_H
#define CONTEXTOSEFAZ_H

#include "ContadorDeSessoes.h"
#include "DriverSefaz.h"

#include <functional>

// O driver do equipamento e o contador de sessões, um de cada por processo.
// Criado pelo primeiro controlador, na thread principal; nunca é destruído.
class ContextoSefaz
{
public:
    static ContextoSefaz &instancia();

    int proximaSessao() { return m_fonteDeSessoes ? m_fonteDeSessoes() : m_sessoes.proxima(); }
    // Um programa cujos números não podem repetir entre execuções instala a sua fonte antes do
    // primeiro pedido; sem ela, os números contam a partir de 1 em cada execução.
    void usaFonteDeSessoes(std::function<int()> fonte) { m_fonteDeSessoes = std::move(fonte); }
    // Os números sorteados que o Zunda e o zunda-cli dividem nesta máquina. Com a contagem de 1 a
    // cada execução, a consulta da sessão de uma venda sem resposta acharia a venda de outra execução.
    void usaSorteioDoUsuario();
    DriverSefaz &driver() { return m_driver; }

    ContextoSefaz(const ContextoSefaz &) = delete;
    ContextoSefaz &operator=(const ContextoSefaz &) = delete;

private:
    ContextoSefaz() = default;

    ContadorDeSessoes m_sessoes;
    DriverSefaz m_driver;
    std::function<int()> m_fonteDeSessoes;
};

#endif
