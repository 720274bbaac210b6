#ifndef TABELADESUBCOMANDOS_H
#define TABELADESUBCOMANDOS_H

#include "Subcomando.h"

#include <QList>

// Os subcomandos da linha de comando: um subcomando novo é uma entrada nova desta tabela.
class TabelaDeSubcomandos
{
public:
    static const QList<Subcomando> &subcomandos();
};

#endif
