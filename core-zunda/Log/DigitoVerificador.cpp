#include "DigitoVerificador.h"

int digitoModulo11(const QString &algarismos)
{
    int soma = 0;
    int peso = 2;
    for (int i = algarismos.size() - 1; i >= 0; --i) {
        soma += algarismos.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}
