#ifndef LOGA_H
#define LOGA_H

#include <QString>

#include <exception>

// Escreve pelo logger do registro; sem registro (antes da partida), a linha se perde.
void loga(int nivel, const QString &contexto, const QString &mensagem);

// Nível 5: "Exception em operacao(). Erro=..." para exceções padrão, "Exception em operacao()." para as demais.
void logaExcecao(const QString &contexto, const char *operacao, const std::exception *excecao);

#endif
