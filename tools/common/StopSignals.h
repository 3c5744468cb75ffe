#pragma once

#include <poll.h>
#include <signal.h>

// Ctrl-C, SIGTERM and SIGHUP (a closed terminal, a stopping service) ask a
// tool for a Stop. They are blocked, so that nothing runs in a handler in
// the middle of the tool's work: one that comes then is read from a
// descriptor. Only a Wait lets them through, where their handler merely
// notes them and ends the wait.
class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // The signals stay blocked: one that comes while the program ends must
    // not kill it and change its exit status.
    ~StopSignals();

    // Readable while a stop signal is pending; -1 if none could be made.
    int Descriptor() const { return descriptor; }
    // The stop signal that arrived, taken; 0 if none did.
    int Take();
    // Sleeps until a stop signal or `milliseconds` have passed; the signal, or 0.
    int WaitFor(int milliseconds);
    // Polls `sources` (as poll() does, `milliseconds` -1 for no end) with the
    // stop signals let through for the wait alone: one already pending, or
    // one that comes during the wait, ends it at once, without a descriptor
    // more to poll. Returns poll()'s result, -1 when a signal ended it; Take
    // then has the signal.
    int Wait(pollfd* sources, nfds_t count, int milliseconds);

private:
    int descriptor = -1;
    // The mask during a Wait: as it was, with the stop signals let through.
    sigset_t waitMask{};
};
