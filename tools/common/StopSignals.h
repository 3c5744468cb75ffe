#pragma once

#include <signal.h>

// Ctrl-C, SIGTERM and SIGHUP (a closed terminal, a stopping service) ask a
// tool for a Stop. They are blocked and read from a descriptor, so that the
// one poll that waits for the port wakes on them too, and nothing runs in a
// handler.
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

private:
    int descriptor = -1;
};
