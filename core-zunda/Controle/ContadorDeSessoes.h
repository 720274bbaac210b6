#ifndef CONTADORDESESSOES_H
#define CONTADORDESESSOES_H

#include <QMutex>

// Números de sessão das chamadas ao driver: 1, 2, ... 999999 e de volta a 1.
class ContadorDeSessoes
{
public:
    int proxima();

private:
    static constexpr int maior = 999999;

    QMutex m_mutex;
    int m_atual = 0;
};

#endif
