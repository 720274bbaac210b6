#ifndef ESTADODOSERVICO_H
#define ESTADODOSERVICO_H

#include <QString>
#include <QStringList>

// O que o gerenciador de serviços do sistema diz do zuraduvuduz: se está ativo e as últimas linhas
// de erro dele, quando podem ser lidas.
struct EstadoDoServico
{
    bool conhecido = false;  // o gerenciador respondeu
    bool ativo = false;
    QString estado;          // como o gerenciador o diz ("active", "failed")
    QStringList ultimosErros;

    static EstadoDoServico consulta();
};

#endif
