#ifndef ESTRUTURAXML_H
#define ESTRUTURAXML_H

#include <QByteArray>
#include <QString>

// Conferência de um XML de fora antes de montá-lo em árvore: lido em fluxo, sem montar nada.
// Nenhum documento do equipamento tem DTD, e entidades declaradas nela poderiam inflar a leitura
// (em qualquer codificação); um aninhamento sem fim esgotaria a pilha do leitor em árvore.
class EstruturaXml
{
public:
    enum class Problema { Nenhum, MalFormado, ComDtd, FundoDemais, ElementosDemais };

    // Com `elementoContado`, mais de `maximoDoElemento` elementos com esse nome também é problema.
    // Mal formado, `detalhe` diz onde e o quê ("linha 3, coluna 7: ...").
    static Problema confere(const QByteArray &xml, int profundidadeMaxima, const QString &elementoContado = QString(),
                            int maximoDoElemento = 0, QString *detalhe = nullptr);
};

#endif
