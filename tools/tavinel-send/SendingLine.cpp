#include "SendingLine.h"

#include "DescriptorIo.h"
#include "FailureClassification.h"
#include "StopSignal.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <thread>
#include <utility>

namespace {

// How often a wait looks at the line when the line itself cannot wake it.
constexpr int CheckIntervalMs = 50;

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
    while (ReceiverAbsent()) {
        if (StopRequested())
            return Outcome::Stopped;
        std::this_thread::sleep_for(std::chrono::milliseconds(CheckIntervalMs));
    }
    return Outcome::Done;
}

SendingLine::Outcome SendingLine::WaitForReceiverToClose()
{
    for (;;) {
        if (StopRequested())
            return Outcome::Stopped;
        pollfd line{master.Get(), POLLIN, 0};
        if (poll(&line, 1, CheckIntervalMs) <= 0)
            continue;
        if (line.revents & POLLHUP)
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
    pollfd line{Descriptor(), POLLOUT, 0};
    poll(&line, 1, CheckIntervalMs);
}

int64_t SendingLine::TakeUnread()
{
    const int64_t unread = TakeUnreadBytes(slavePath);
    if (unread < 0)
        error = errno;
    return unread;
}

SendingLine::Outcome SendingLine::Drain()
{
    if (isVirtual || WaitUntilSent(port.Handle()))
        return Outcome::Done;
    if (errno == EINTR && StopRequested())
        return Outcome::Stopped;
    error = errno;
    return Outcome::Failed;
}
