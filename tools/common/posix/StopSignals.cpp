#include "StopSignals.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

StopSignals::StopSignals() : handle(-1)
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    handle = signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without the descriptor a blocked signal would never be seen: the
    // signals then keep their usual action, and Ctrl-C still ends the run.
    if (handle < 0)
        sigprocmask(SIG_SETMASK, &before, nullptr);
}

StopSignals::~StopSignals()
{
    if (handle >= 0)
        close(handle);
}

int StopSignals::Take()
{
    signalfd_siginfo info{};
    ssize_t got;
    do {
        got = read(handle, &info, sizeof info);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

int StopSignals::WaitFor(int milliseconds)
{
    pollfd signals{handle, POLLIN, 0};
    if (poll(&signals, 1, milliseconds) > 0)
        return Take();
    return 0;
}

StopSignals::Wake StopSignals::WaitWithLine(std::optional<LineHandle> line, int milliseconds)
{
    pollfd sources[2] = {{handle, POLLIN, 0}, {line.value_or(-1), POLLIN, 0}};
    const int ready = poll(sources, line ? 2 : 1, milliseconds);
    Wake wake;
    wake.timedOut = ready == 0;
    if (sources[0].revents & POLLIN)
        wake.signal = Take();
    // A hang-up is the reception's to see; only bytes count as input.
    wake.input = (sources[1].revents & POLLIN) && !(sources[1].revents & (POLLHUP | POLLERR));
    return wake;
}

const char* StopSignalName(int signal)
{
    return sigabbrev_np(signal);
}
