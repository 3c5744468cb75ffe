#include "SendingLine.h"

#include <windows.h>

namespace {

// An event for one overlapped write, closed with it.
class WriteEvent {
public:
    WriteEvent() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    WriteEvent(const WriteEvent&) = delete;
    WriteEvent& operator=(const WriteEvent&) = delete;
    ~WriteEvent()
    {
        if (event != nullptr)
            CloseHandle(event);
    }
    HANDLE Get() const { return event; }

private:
    HANDLE event;
};

// Until the write ends or the stop's event is set; false for the stop.
bool WriteEnded(const OVERLAPPED& write, HANDLE stops)
{
    const HANDLE waited[2] = {write.hEvent, stops};
    const DWORD watched = stops != INVALID_HANDLE_VALUE ? 2 : 1;
    // A failed wait leaves the ending to GetOverlappedResult.
    return WaitForMultipleObjects(watched, waited, FALSE, INFINITE) != WAIT_OBJECT_0 + 1;
}

} // namespace

// Windows has no virtual line: nothing to hold.
struct SendingLine::VirtualEnd {};

SendingLine::SendingLine(StopSignals& signals) : signals(signals)
{
}

SendingLine::~SendingLine() = default;

// Each chunk is one overlapped write on the port, waited for with the stop:
// a stop cancels what the port has not taken.
SendingLine::Outcome SendingLine::Write(const unsigned char* bytes, size_t count)
{
    if (StopRequested())
        return Outcome::Stopped;
    const WriteEvent written;
    OVERLAPPED write{};
    write.hEvent = written.Get();
    const HANDLE handle = port.Handle();
    const bool started = written.Get() != nullptr
        && (WriteFile(handle, bytes, static_cast<DWORD>(count), nullptr, &write) || GetLastError() == ERROR_IO_PENDING);
    if (!started) {
        error = static_cast<int>(GetLastError());
        return Outcome::Failed;
    }
    while (!WriteEnded(write, signals.Handle())) {
        if (StopRequested()) {
            CancelIoEx(handle, &write);
            // The cancel lands before the write's event goes.
            DWORD cancelled = 0;
            GetOverlappedResult(handle, &write, &cancelled, TRUE);
            return Outcome::Stopped;
        }
    }
    DWORD sent = 0;
    if (!GetOverlappedResult(handle, &write, &sent, TRUE)) {
        error = static_cast<int>(GetLastError());
        return Outcome::Failed;
    }
    if (sent != count) {
        error = ERROR_WRITE_FAULT;
        return Outcome::Failed;
    }
    return Outcome::Done;
}
