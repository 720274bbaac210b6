/*
 * Windows driver names, tried in this order when no file is named.
 */
#include "DriverSefaz.h"

QStringList DriverSefaz::nomesDosCandidatos()
{
    return {QStringLiteral("dllsat.dll"), QStringLiteral("mfe.dll")};
}
