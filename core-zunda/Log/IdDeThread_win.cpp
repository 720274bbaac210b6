/*
 * Returns the Windows thread id, narrowed through a signed 32-bit value before widening.
 */
#include "IdDeThread.h"

#include <windows.h>

std::int64_t idDaThreadAtual()
{
    return static_cast<std::int64_t>(static_cast<std::int32_t>(::GetCurrentThreadId()));
}
