/*
 * Hands out session numbers under a mutex, so two concurrent calls get different numbers.
 */
#include "ContadorDeSessoes.h"

int ContadorDeSessoes::proxima()
{
    QMutexLocker trava(&m_mutex);
    // After 999999 the next number is 1.
    m_atual = m_atual < maior ? m_atual + 1 : 1;
    return m_atual;
}
