/*
 * A write that would raise one of these signals fails with EFBIG or EPIPE instead of ending the
 * process.
 */
#include "FailedWrites.h"

#include <csignal>

void KeepFailedWritesAsErrors()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
