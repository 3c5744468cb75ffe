#include "StopSignals.h"

#include <cerrno>
#include <initializer_list>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// The one stop signal caught during a Wait, until taken. The handler runs
// only inside a Wait, the signals being blocked everywhere else.
volatile sig_atomic_t caught = 0;

void Catch(int signal)
{
    caught = signal;
}

} // namespace

StopSignals::StopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &waitMask);
    descriptor = signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without the descriptor a blocked signal would never be seen: the
    // signals then keep their usual action, and Ctrl-C still ends the run.
    if (descriptor < 0) {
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
    if (descriptor >= 0)
        close(descriptor);
}

int StopSignals::Take()
{
    if (caught != 0) {
        const int signal = caught;
        caught = 0;
        return signal;
    }
    if (descriptor < 0)
        return 0;
    signalfd_siginfo info{};
    ssize_t got;
    do {
        got = read(descriptor, &info, sizeof info);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

int StopSignals::WaitFor(int milliseconds)
{
    Wait(nullptr, 0, milliseconds);
    return Take();
}

int StopSignals::Wait(pollfd* sources, nfds_t count, int milliseconds)
{
    const timespec timeout{milliseconds / 1000, milliseconds % 1000 * 1000000L};
    return ppoll(sources, count, milliseconds < 0 ? nullptr : &timeout, &waitMask);
}
