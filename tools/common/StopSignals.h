#pragma once

#include "LineHandle.h"

#include <optional>

// What asks a tool for a Stop: on Linux Ctrl-C, SIGTERM and SIGHUP (a
// closed terminal, a stopping service); on Windows the console's Ctrl-C,
// Ctrl-Break and its closing, logoff or shutdown. Each ends the one wait
// for the port (on POSIX systems the signals, blocked elsewhere, are let
// through for that wait alone), and nothing runs where it arrives but the
// noting.
class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // The stops stay caught: one that comes while the program ends must
    // not kill it and change its exit status.
    ~StopSignals();

    // Ready while a stop is pending: a descriptor on POSIX systems, an event
    // on Windows; -1 (INVALID_HANDLE_VALUE) if none could be made.
    LineHandle Handle() const { return handle; }
    // The stop that arrived, taken, as a signal number (Windows' are SIGINT
    // for Ctrl-C, SIGBREAK for Ctrl-Break and SIGTERM for the others); 0 if
    // none did.
    int Take();
    // Sleeps until a stop or `milliseconds` have passed; the signal, or 0.
    int WaitFor(int milliseconds);

    // How a wait on the stops and the line ended.
    struct Wake {
        // The stop taken, or 0.
        int signal = 0;
        // Bytes arrived (on Windows: bytes, or news that the line has gone).
        bool input = false;
        bool timedOut = false;
        // Whether `opens` was ready; empty when it was not watched.
        std::optional<bool> opened;
    };
    // Sleeps until a stop, news on `line` when one is given, an untold open
    // of the port's node on `opens` when one is given (where the system
    // lets it be watched), or `milliseconds` (-1: no limit).
    Wake WaitWithLine(std::optional<LineHandle> line, int milliseconds,
                      std::optional<LineHandle> opens = std::nullopt);

private:
    LineHandle handle;
};

// The stop's name after "SIG": "INT", "TERM".
const char* StopSignalName(int signal);
