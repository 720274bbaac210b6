#ifndef STATUSOPERACIONAL_H
#define STATUSOPERACIONAL_H

#include <QDateTime>
#include <QStringList>

struct EstadoDoEquipamento;

// Os campos do status operacional que vêm depois dos cinco da resposta padrão.
class StatusOperacional
{
public:
    // Campos 6 a 28, comuns ao SAT e ao MF-e.
    static QStringList comuns(const EstadoDoEquipamento &estado, const QDateTime &agora);
    // Campos 29 a 58, só do MF-e.
    static QStringList doMfe(const EstadoDoEquipamento &estado);
};

#endif
