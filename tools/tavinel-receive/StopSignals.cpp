/*
 * Turns SIGINT, SIGTERM and SIGHUP into something to read: the constructor blocks them and opens a
 * descriptor, which Take reads without waiting and WaitFor polls for a limited time first.
 */
#include "StopSignals.h"

#include <cerrno>
#include <initializer_list>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

StopSignals::StopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    // Blocked before the descriptor exists; unblocked, a signal's default action would end the
    // process instead of waiting to be read.
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    descriptor = signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
}

StopSignals::~StopSignals()
{
    if (descriptor >= 0)
        close(descriptor);
}

int StopSignals::Take()
{
    signalfd_siginfo info{};
    ssize_t got;
    do {
        got = read(descriptor, &info, sizeof info);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

int StopSignals::WaitFor(int milliseconds)
{
    pollfd signals{descriptor, POLLIN, 0};
    if (poll(&signals, 1, milliseconds) > 0)
        return Take();
    return 0;
}
