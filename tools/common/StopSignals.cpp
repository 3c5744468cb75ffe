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
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    descriptor = signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without the descriptor a blocked signal would never be seen: the
    // signals then keep their usual action, and Ctrl-C still ends the run.
    if (descriptor < 0)
        sigprocmask(SIG_SETMASK, &before, nullptr);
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
