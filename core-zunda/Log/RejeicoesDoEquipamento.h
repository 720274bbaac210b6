#ifndef REJEICOESDOEQUIPAMENTO_H
#define REJEICOESDOEQUIPAMENTO_H

#include <QString>

// Um código de rejeição (o CCCC das recusas de venda, de cancelamento e de vinculação).
struct Rejeicao
{
    QString codigo;
    bool alerta = false;  // o CF-e sai assim mesmo; erro é recusa
    QString campo;        // o elemento do documento a que se refere; vazio quando não há um
    QString significado;  // em palavras de balcão
    QString mensagem;     // o texto que o equipamento manda junto (o emulador usa o mesmo)
};

// A tabela dos códigos de rejeição: um lugar só para a janela, a linha de comando, a conferência
// dos arquivos e o emulador.
class RejeicoesDoEquipamento
{
public:
    // Nulo para um código que a tabela não conhece.
    static const Rejeicao *procura(const QString &codigo);
    // Vazio para um código que a tabela não conhece.
    static QString significado(const QString &codigo);
    // "1235: o CNPJ do consumidor ... (campo dest/CNPJ)"; o código desconhecido diz que não é
    // documentado, nunca some.
    static QString explicacao(const QString &codigo);
};

#endif
