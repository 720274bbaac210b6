#ifndef PROTEGEOPERACAO_H
#define PROTEGEOPERACAO_H

#include "Loga.h"

#include <exception>
#include <utility>

// Nenhuma exceção sai de um slot: ela vira uma linha de nível 5 com o nome da operação.
template <typename Operacao>
void protegeOperacao(const QString &contexto, const char *nomeDaOperacao, Operacao &&operacao)
{
    try {
        std::forward<Operacao>(operacao)();
    } catch (const std::exception &e) {
        logaExcecao(contexto, nomeDaOperacao, &e);
    } catch (...) {
        logaExcecao(contexto, nomeDaOperacao, nullptr);
    }
}

#endif
