#ifndef EXIGECONEXAO_H
#define EXIGECONEXAO_H

#include <QString>

// Sem uma conexão de sinal que o construtor precisa, o componente não funciona: loga em nível 5
// e para o processo com "[contexto] textoFatal" (o texto logado, quando textoFatal é vazio).
void exigeConexao(bool conectou, const QString &contexto, const QString &textoLogado,
                  const QString &textoFatal = QString());

#endif
