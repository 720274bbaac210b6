/*
 * Asks the kernel for the calling thread's id through the gettid system call.
 */
#include "IdDeThread.h"

#include <sys/syscall.h>
#include <unistd.h>

std::int64_t idDaThreadAtual()
{
    return static_cast<std::int64_t>(::syscall(SYS_gettid));
}
