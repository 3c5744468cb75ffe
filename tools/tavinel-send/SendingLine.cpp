#include "SendingLine.h"

#include "DescriptorIo.h"
#include "FailureClassification.h"

#include <cerrno>
#include <poll.h>
#include <utility>

namespace {

// How often a wait looks at the line when the line itself cannot wake it.
constexpr int CheckIntervalMs = 50;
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

bool SendingLine::OpenVirtual()
{
    VirtualLine line;
    if (!OpenVirtualLine(line)) {
        error = errno;
        return false;
    }
    master = std::move(line.master);
    slavePath = line.slavePath;
    isVirtual = true;
    return true;
}

// A pseudo-terminal's master reads a hang-up while no one holds the slave open.
bool SendingLine::ReceiverAbsent() const
{
    pollfd line{master.Get(), 0, 0};
    return poll(&line, 1, 0) > 0 && (line.revents & POLLHUP);
}

SendingLine::Outcome SendingLine::WaitForReceiver()
{
    // The hang-up is reported at once and for as long as it lasts, so poll
    // cannot wait for its end: look again after a pause.
    while (ReceiverAbsent())
        if (StopRequested(CheckIntervalMs))
            return Outcome::Stopped;
    return Outcome::Done;
}

SendingLine::Outcome SendingLine::WaitForReceiverToClose()
{
    for (;;) {
        if (StopRequested())
            return Outcome::Stopped;
        pollfd sources[] = {{master.Get(), POLLIN, 0}, {signals.Handle(), POLLIN, 0}};
        if (poll(sources, 2, CheckIntervalMs) <= 0 || sources[0].revents == 0)
            continue;
        if (sources[0].revents & POLLHUP)
            return Outcome::Done;
        // Nothing is expected back; whatever comes is read so it cannot
        // keep the wait awake.
        unsigned char ignored[256];
        if (ReadSome(master.Get(), ignored, sizeof ignored) < 0 && errno != EAGAIN) {
            error = errno;
            return Outcome::Failed;
        }
    }
}

SendingLine::Outcome SendingLine::Interruption() const
{
    if (StopRequested())
        return Outcome::Stopped;
    if (isVirtual && ReceiverAbsent())
        return Outcome::ReceiverLeft;
    return Outcome::Done;
}

SendingLine::Outcome SendingLine::Write(const unsigned char* bytes, size_t count)
{
    Outcome outcome = Interruption();
    if (outcome != Outcome::Done)
        return outcome;
    const auto roomOrGiveUp = [&] {
        WaitForRoom();
        outcome = Interruption();
        return outcome == Outcome::Done;
    };
    if (WriteAll(Descriptor(), bytes, count, roomOrGiveUp) == count)
        return Outcome::Done;
    if (outcome != Outcome::Done)
        return outcome;
    const int reason = errno;
    // A receiver that closed the line mid-write is gone, not a fault.
    outcome = Interruption();
    if (outcome != Outcome::Done)
        return outcome;
    error = reason;
    return Outcome::Failed;
}

void SendingLine::WaitForRoom() const
{
    pollfd sources[] = {{Descriptor(), POLLOUT, 0}, {signals.Handle(), POLLIN, 0}};
    poll(sources, 2, CheckIntervalMs);
}

bool SendingLine::StopRequested(int milliseconds) const
{
    if (stopSignal == 0)
        stopSignal = milliseconds > 0 ? signals.WaitFor(milliseconds) : signals.Take();
    return stopSignal != 0;
}

int64_t SendingLine::TakeUnread()
{
    const int64_t unread = TakeUnreadBytes(slavePath);
    if (unread < 0)
        error = errno;
    return unread;
}

// tcdrain cannot be woken by a signal that is read from a descriptor: the
// port's queue is watched instead, with a stop looked for between looks, and
// tcdrain waits only for what the device itself still holds.
SendingLine::Outcome SendingLine::Drain()
{
    if (isVirtual)
        return Outcome::Done;
    for (int unsent = BytesUnsent(port.Handle()); unsent != 0; unsent = BytesUnsent(port.Handle())) {
        if (unsent < 0) {
            error = errno;
            return Outcome::Failed;
        }
        if (StopRequested(DrainLookMs))
            return Outcome::Stopped;
    }
    if (WaitUntilSent(port.Handle()))
        return Outcome::Done;
    error = errno;
    return Outcome::Failed;
}
