#ifndef CNPJ_H
#define CNPJ_H

#include <QString>

// CNPJ como os controladores o recebem: dígitos com ".", "/" e "-" opcionais.
class Cnpj
{
public:
    static QString semPontuacao(const QString &cnpj);
    // Confere os dois dígitos verificadores (módulo 11); o que vem depois do 14º caractere não conta.
    static bool digitosConferem(const QString &cnpj);

private:
    static bool digitoConfere(const QString &cnpj, int posicao, const int *pesos);
};

#endif
