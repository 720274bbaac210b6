#ifndef CONFERENCIADAENTRADA_H
#define CONFERENCIADAENTRADA_H

#include <QByteArray>
#include <QString>

// A recusa que um equipamento dá a um documento de venda ou de cancelamento pelas regras que se
// conferem só com o arquivo: as mesmas da conferência do produto (RegrasDoCFe), com o código e a
// mensagem da tabela de rejeições. As notas (dúvidas entre fontes) não recusam.
class ConferenciaDaEntrada
{
public:
    struct Recusa
    {
        QString codigo;   // o CCCC
        QString mensagem; // o quarto campo da resposta
        QString motivo;   // para o log do equipamento: o elemento e o que há de errado
    };

    // Falso quando o documento passa.
    static bool recusa(const QByteArray &xml, Recusa *recusa);
};

#endif
