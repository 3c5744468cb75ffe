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

} // namespace

// Windows has no virtual line: nothing to hold.
struct SendingLine::VirtualEnd {};

SendingLine::SendingLine(StopSignals& signals) : signals(signals)
{
}

SendingLine::~SendingLine() = default;

SendingLine::Outcome SendingLine::Interruption() const
{
    return StopRequested() ? Outcome::Stopped : Outcome::Done;
}

// Each chunk is one overlapped write on the port, waited for with the stop:
// a stop cancels what the port has not taken.
SendingLine::Outcome SendingLine::Write(const unsigned char* bytes, size_t count)
{
    Outcome outcome = Interruption();
    if (outcome != Outcome::Done)
        return outcome;
    const WriteEvent written;
    OVERLAPPED write{};
    write.hEvent = written.Get();
    const HANDLE handle = port.Handle();
    if (written.Get() == nullptr
        || (!WriteFile(handle, bytes, static_cast<DWORD>(count), nullptr, &write) && GetLastError() != ERROR_IO_PENDING)) {
        error = static_cast<int>(GetLastError());
        return Outcome::Failed;
    }
    const HANDLE waited[2] = {write.hEvent, signals.Handle()};
    const DWORD watched = waited[1] != INVALID_HANDLE_VALUE ? 2 : 1;
    while (WaitForMultipleObjects(watched, waited, FALSE, INFINITE) != WAIT_OBJECT_0) {
        if (StopRequested()) {
            CancelIoEx(handle, &write);
            outcome = Outcome::Stopped;
            break;
        }
    }
    DWORD sent = 0;
    const bool ended = GetOverlappedResult(handle, &write, &sent, TRUE);
    if (outcome == Outcome::Stopped)
        return outcome;
    if (!ended || sent != count) {
        error = ended ? ERROR_WRITE_FAULT : static_cast<int>(GetLastError());
        return Outcome::Failed;
    }
    return Outcome::Done;
}
