#ifndef LOGA_H
#define LOGA_H

#include <QString>

// Escreve pelo logger do registro; sem registro (antes da partida), a linha se perde.
void loga(int nivel, const QString &contexto, const QString &mensagem);

#endif
