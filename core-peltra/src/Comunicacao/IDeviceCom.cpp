#include "IDeviceCom.h"

#include "Loga.h"

void IDeviceCom::registraTipoStdString(const QString &contextoLog)
{
    if (QMetaType::type("std::string") != QMetaType::UnknownType)
        return;
    const int tipo = qRegisterMetaType<std::string>("std::string");
    loga(1, contextoLog, QStringLiteral("registrando tipo std::string, retorno = %1").arg(tipo));
}
