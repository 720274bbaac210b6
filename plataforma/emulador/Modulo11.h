#ifndef MODULO11_H
#define MODULO11_H

#include <QString>

// Dígito verificador de módulo 11 com pesos de 2 a 9 a partir da direita: o mesmo cálculo
// serve à chave de acesso do CF-e e aos dois dígitos do CNPJ.
class Modulo11
{
public:
    // `digitos` só com algarismos; o resto da soma menor que 2 dá dígito 0.
    static int digito(const QString &digitos);
    // 14 algarismos cujos dois últimos conferem com os anteriores.
    static bool cnpjConfere(const QString &cnpj);
    static bool soAlgarismos(const QString &texto, int tamanho);
};

#endif
