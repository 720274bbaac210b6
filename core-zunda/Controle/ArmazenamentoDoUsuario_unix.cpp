/*
 * On these systems QSettings always keeps its data in a file, so the permission handling always
 * applies.
 */
#include "ArmazenamentoDoUsuario.h"

#include <QSettings>

bool ArmazenamentoDoUsuario::guardadoEmArquivo(const QSettings &)
{
    return true;
}
