/*
 * Helpers shared by the links: registering std::string for queued signals, forwarding socket reads
 * and draining writes.
 */
#include "IDeviceCom.h"

#include "Loga.h"
#include "ProtegeOperacao.h"

#include <QAbstractSocket>

void IDeviceCom::registraTipoStdString(const QString &contextoLog)
{
    // Registers once for all links; later calls return before logging.
    if (QMetaType::type("std::string") != QMetaType::UnknownType)
        return;
    const int tipo = qRegisterMetaType<std::string>("std::string");
    loga(1, contextoLog, QStringLiteral("registrando tipo std::string, retorno = %1").arg(tipo));
}

void IDeviceCom::repassaLeituraDoSocket(QObject *emissor, const QString &contextoLog)
{
    protegeOperacao(contextoLog, "readSocket", [&] {
        auto *socket = qobject_cast<QAbstractSocket *>(emissor);
        if (!socket)
            return;
        emit recebe(socket->readAll(), socket);
        socket->flush();
    });
}

bool IDeviceCom::esvaziaEscrita(QIODevice *dispositivo, int prazoParadoMs)
{
    // The deadline applies to each wait, not to the whole drain: a slow but steady device may take
    // longer in total.
    while (dispositivo->bytesToWrite() > 0) {
        if (!dispositivo->waitForBytesWritten(prazoParadoMs))
            return false;
    }
    return true;
}
