#ifndef EXECUTATESTES_H
#define EXECUTATESTES_H

#include <QObject>

#include <initializer_list>

// Roda, em ordem, as classes de teste de uma pasta num só executável; devolve quantas falharam.
int executaTestes(int argc, char **argv, std::initializer_list<QObject *> testes);

#endif
