#include "Cnpj.h"

#include <QRegularExpression>

QString Cnpj::semPontuacao(const QString &cnpj)
{
    static const QRegularExpression pontuacao(QStringLiteral("[./-]"));
    return QString(cnpj).remove(pontuacao);
}

bool Cnpj::digitosConferem(const QString &cnpj)
{
    static const int pesosDoPrimeiro[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesosDoSegundo[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return cnpj.size() >= 14 && digitoConfere(cnpj, 12, pesosDoPrimeiro) && digitoConfere(cnpj, 13, pesosDoSegundo);
}

// O dígito na posição dada confere com os caracteres anteriores a ela, pesados.
bool Cnpj::digitoConfere(const QString &cnpj, int posicao, const int *pesos)
{
    int soma = 0;
    for (int i = 0; i < posicao; ++i)
        soma += (cnpj.at(i).unicode() - '0') * pesos[i];
    const int resto = soma % 11;
    const int esperado = resto < 2 ? 0 : 11 - resto;
    return cnpj.at(posicao).unicode() - '0' == esperado;
}
