#ifndef REJEICOESDOEQUIPAMENTO_H
#define REJEICOESDOEQUIPAMENTO_H

#include <QString>

// O que quer dizer cada código de rejeição (o CCCC das recusas de venda e de cancelamento), em
// palavras de balcão. Um lugar só para a janela e para a linha de comando.
class RejeicoesDoEquipamento
{
public:
    // Vazio para um código que a tabela não conhece.
    static QString significado(const QString &codigo);
    // "1218: a venda já foi cancelada"; vazio para um código que a tabela não conhece.
    static QString explicacao(const QString &codigo);
};

#endif
