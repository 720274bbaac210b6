#ifndef REGRASDOCFE_H
#define REGRASDOCFE_H

#include <QHash>
#include <QList>
#include <QString>

// Uma linha das regras dos documentos que o aplicativo comercial entrega ao equipamento (venda e
// cancelamento): onde fica o elemento ou atributo, quantas vezes, o formato, os valores aceitos e a
// conferência que o texto passa, com o código com que o equipamento recusa cada falha.
struct RegraDoCFe
{
    enum Conferencia {
        Nenhuma,
        NaoBranco,            // texto só de espaços
        NaoNegativo,
        Positivo,
        NaoZero,              // só zeros (a IE)
        CnpjDoEmitente,       // dígitos, e guardado para o do consumidor
        Cnpj,                 // dígitos e nem todos iguais
        CnpjDoConsumidor,     // como o Cnpj, e diferente do emitente
        Cpf,
        Gtin,
        NumeroDoItem,         // 1, 2, 3… na ordem
        AliquotaDoIssqn,      // de 2,00 a 5,00
        ExigeInscricaoMunicipal,
        ParDeBase,            // grupo: vBC e alíquota, ou qBCProd e vAliqProd, nunca misturados
        CartaoComCredenciadora, // grupo MP: cartão sem cAdmC é só nota (uma fonte, exceções desconhecidas)
        ChaveDeAcesso,
        SoNota,               // presente: nota, nunca achado
    };

    const char *caminho;          // a partir da raiz; "@" marca um atributo
    int minimo;
    int maximo;
    const char *formato;          // expressão do texto; nulo num grupo
    const char *codigoDoFormato;  // falta ou formato errado; nulo: 1999 (o esquema do equipamento)
    const char *valores;          // expressão dos valores aceitos; nulo: qualquer um no formato
    const char *emDuvida;         // valores que só uma fonte ou versão recusa: nota
    Conferencia conferencia;
    const char *codigo;           // o da lista de valores e o da conferência
    bool escolha;                 // uma das alternativas do pai (no máximo uma; exatamente uma se alguma é obrigatória)
};

// As regras, consultadas pelo caminho e pelo pai. Os elementos que o equipamento preenche ficam
// numa lista à parte: num arquivo de entrada, eles são recusados.
class RegrasDoCFe
{
public:
    static const RegraDoCFe *regra(const QString &caminho);
    // Os filhos (elementos e atributos) na ordem do leiaute.
    static const QList<const RegraDoCFe *> &filhos(const QString &caminhoDoPai);
    // A posição do filho no leiaute do pai; as alternativas de uma escolha dividem a mesma.
    static int posicao(const RegraDoCFe *regra);
    static bool preenchidoPeloEquipamento(const QString &caminho);
    // O maior documento que o equipamento aceita (acima, a função responde 06005).
    static constexpr int tamanhoMaximo = 1500 * 1024;
};

#endif
