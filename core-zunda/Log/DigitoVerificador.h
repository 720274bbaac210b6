#ifndef DIGITOVERIFICADOR_H
#define DIGITOVERIFICADOR_H

#include <QString>

// Dígito verificador módulo 11: pesos de 2 a 9 a partir do algarismo mais à direita, recomeçando
// em 2 depois do 9; resto 0 ou 1 dá 0. É o do CNPJ e o da chave de acesso do CF-e.
// Só algarismos: quem chama confere antes.
int digitoModulo11(const QString &algarismos);

#endif
