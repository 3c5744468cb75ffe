#include "StopSignals.h"

#include <atomic>
#include <csignal>
#include <windows.h>

namespace {

// How long a closing console, a logoff or a shutdown lets the reception end
// (Windows ends the program once the handler returns, or after 5 seconds).
constexpr DWORD EndingGrace = 4500;

// The handler runs on a thread of the system's: it notes the stop and
// wakes the waiting thread, nothing more.
std::atomic<int> pendingStop{0};
HANDLE stopEvent = nullptr;
// Set once the program no longer needs the grace.
HANDLE endedEvent = nullptr;

int SignalOf(DWORD controlEvent)
{
    switch (controlEvent) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    default: return SIGTERM;
    }
}

BOOL WINAPI NoteStop(DWORD controlEvent)
{
    int none = 0;
    pendingStop.compare_exchange_strong(none, SignalOf(controlEvent));
    SetEvent(stopEvent);
    // After these the program is ended as soon as the handler returns: it
    // waits, so that the file is finished and the summary said.
    if (controlEvent != CTRL_C_EVENT && controlEvent != CTRL_BREAK_EVENT)
        WaitForSingleObject(endedEvent, EndingGrace);
    return TRUE;
}

} // namespace

StopSignals::StopSignals() : handle(INVALID_HANDLE_VALUE)
{
    stopEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    endedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Without the event a stop would never be seen: Ctrl-C then keeps its
    // usual action, and still ends the run.
    if (stopEvent != nullptr && endedEvent != nullptr && SetConsoleCtrlHandler(NoteStop, TRUE))
        handle = stopEvent;
}

// The handler stays: a stop while the program ends is noted and ignored.
// Its events stay too, since it may be running.
StopSignals::~StopSignals()
{
    if (endedEvent != nullptr)
        SetEvent(endedEvent);
}

int StopSignals::Take()
{
    return pendingStop.exchange(0);
}

int StopSignals::WaitFor(int milliseconds)
{
    if (handle != INVALID_HANDLE_VALUE)
        WaitForSingleObject(handle, static_cast<DWORD>(milliseconds));
    else
        Sleep(static_cast<DWORD>(milliseconds));
    return Take();
}

// The link has no watch of the port's node to give here: `opens` is left alone.
StopSignals::Wake StopSignals::WaitWithLine(std::optional<LineHandle> line, int milliseconds,
                                            std::optional<LineHandle>)
{
    HANDLE sources[2];
    DWORD count = 0;
    if (handle != INVALID_HANDLE_VALUE)
        sources[count++] = handle;
    const DWORD lineIndex = count;
    if (line && *line != INVALID_HANDLE_VALUE)
        sources[count++] = *line;
    const DWORD timeout = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    const DWORD woken = count == 0 ? (Sleep(timeout), WAIT_TIMEOUT)
                                   : WaitForMultipleObjects(count, sources, FALSE, timeout);
    Wake wake;
    wake.timedOut = woken == WAIT_TIMEOUT;
    // The line's event stays set until the link reads: it is looked at
    // again, whichever woke the wait.
    wake.input = count > lineIndex && WaitForSingleObject(sources[lineIndex], 0) == WAIT_OBJECT_0;
    wake.signal = Take();
    return wake;
}

const char* StopSignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "INT";
    case SIGBREAK: return "BREAK";
    case SIGTERM: return "TERM";
    default: return "";
    }
}
