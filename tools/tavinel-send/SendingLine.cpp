#include "SendingLine.h"

#include "FailureClassification.h"
#include "SystemError.h"

namespace {

// How often a drain looks at what the port still holds: a stop ends it
// sooner, a look costs one call.
constexpr int DrainLookMs = 10;

} // namespace

bool SendingLine::OpenPort(const std::string& portName, uint32_t speed,
                           const std::string& interfaceName)
{
    if (port.Open(portName, speed, interfaceName, PortUse::Send))
        return true;
    portFailure = ClassifyPortFailure(port.OpenFailure());
    port.Close();
    return false;
}

bool SendingLine::StopRequested(int milliseconds) const
{
    if (stopSignal == 0)
        stopSignal = milliseconds > 0 ? signals.WaitFor(milliseconds) : signals.Take();
    return stopSignal != 0;
}

// The system's wait for the last bytes cannot be woken by a stop: the
// port's queue is watched instead, with a stop looked for between looks, and
// that wait is only for what the device itself still holds.
SendingLine::Outcome SendingLine::Drain()
{
    if (virtualEnd)
        return Outcome::Done;
    for (int unsent = BytesUnsent(port.Handle()); unsent != 0; unsent = BytesUnsent(port.Handle())) {
        if (unsent < 0) {
            error = LastSystemError();
            return Outcome::Failed;
        }
        if (StopRequested(DrainLookMs))
            return Outcome::Stopped;
    }
    if (WaitUntilSent(port.Handle()))
        return Outcome::Done;
    error = LastSystemError();
    return Outcome::Failed;
}
