#ifndef CNPJ_H
#define CNPJ_H

#include <QString>

// CNPJ como os controladores o recebem: dígitos com ".", "/" e "-" opcionais.
class Cnpj
{
public:
    static QString semPontuacao(const QString &cnpj);
    // Catorze algarismos, sem pontuação, com os dois dígitos verificadores certos.
    static bool valido(const QString &cnpj);
};

#endif
