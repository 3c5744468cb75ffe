#include "StopSignals.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// The one stop signal caught during a wait, until taken. The handler runs
// only inside WaitWithLine's ppoll, the signals being blocked everywhere
// else.
volatile sig_atomic_t caught = 0;

void Catch(int signal)
{
    caught = signal;
}

// The mask during that wait: as it was, with the stop signals let through.
sigset_t waitMask;

} // namespace

StopSignals::StopSignals() : handle(-1)
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &waitMask);
    handle = signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without the descriptor a blocked signal would never be seen: the
    // signals then keep their usual action, and Ctrl-C still ends the run.
    if (handle < 0) {
        sigprocmask(SIG_SETMASK, &waitMask, nullptr);
        return;
    }
    // Not restarted: the handler is there to end the wait.
    struct sigaction catching{};
    catching.sa_handler = Catch;
    catching.sa_mask = stops;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &catching, nullptr);
        sigdelset(&waitMask, signal);
    }
}

StopSignals::~StopSignals()
{
    if (handle >= 0)
        close(handle);
}

int StopSignals::Take()
{
    if (caught != 0) {
        const int signal = caught;
        caught = 0;
        return signal;
    }
    if (handle < 0)
        return 0;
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

// One ppoll, the stop signals let through for it alone: a signal pending
// before it, or one that comes during it, ends it at once, with no
// descriptor more to poll.
StopSignals::Wake StopSignals::WaitWithLine(std::optional<LineHandle> line, int milliseconds,
                                            std::optional<LineHandle> opens)
{
    pollfd sources[2] = {{opens.value_or(-1), POLLIN, 0}, {line.value_or(-1), POLLIN, 0}};
    const timespec timeout{milliseconds / 1000, milliseconds % 1000 * 1000000L};
    const int ready = ppoll(sources, 2, milliseconds < 0 ? nullptr : &timeout, &waitMask);
    Wake wake;
    wake.timedOut = ready == 0;
    if (ready < 0)
        wake.signal = Take();
    if (ready >= 0 && sources[0].fd >= 0)
        wake.opened = sources[0].revents != 0;
    // A hang-up is the reception's to see; only bytes count as input.
    wake.input = (sources[1].revents & POLLIN) && !(sources[1].revents & (POLLHUP | POLLERR));
    return wake;
}

const char* StopSignalName(int signal)
{
    return sigabbrev_np(signal);
}
