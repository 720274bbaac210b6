#ifndef CODIGOPADRAO_H
#define CODIGOPADRAO_H

#include <QString>

// O código enviado no lugar do de ativação quando o módulo ainda não foi ativado. Cada modelo de
// equipamento sai de fábrica com o seu: vem de [CADASTRO] CodigoPadrao no ini do programa.
QString codigoPadraoDoModulo();

#endif
