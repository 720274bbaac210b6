#ifndef DIGITOVERIFICADOR_H
#define DIGITOVERIFICADOR_H

#include <QString>

// Dígito verificador módulo 11: pesos de 2 a 9 a partir do algarismo mais à direita, recomeçando
// em 2 depois do 9; resto 0 ou 1 dá 0. É o do CNPJ e o da chave de acesso do CF-e.
// Só algarismos: quem chama confere antes.
int digitoModulo11(const QString &algarismos);

namespace DigitoVerificador {

// Só algarismos, exatamente `tamanho` deles.
bool soAlgarismos(const QString &texto, int tamanho);
// Catorze algarismos com os dois dígitos certos.
bool cnpjConfere(const QString &cnpj);
// Onze algarismos com os dois dígitos certos (pesos de 2 a 10 e de 2 a 11, sem recomeçar).
bool cpfConfere(const QString &cpf);
// GTIN de 8, 12, 13 ou 14 algarismos: pesos 3, 1, 3… a partir do vizinho do dígito.
bool gtinConfere(const QString &gtin);
// "CFe" seguido dos 44 algarismos da chave de acesso, sem conferir o dígito.
bool formatoDaChaveDeAcesso(const QString &chaveComPrefixo);
// No formato, e o último algarismo é o dígito módulo 11 dos outros.
bool chaveDeAcessoConfere(const QString &chaveComPrefixo);

} // namespace DigitoVerificador

#endif
