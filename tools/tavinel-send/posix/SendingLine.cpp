#include "SendingLine.h"

#include "DescriptorIo.h"
#include "VirtualLine.h"

#include <cerrno>
#include <poll.h>
#include <utility>

namespace {

// How often a wait looks at the line when the line itself cannot wake it.
constexpr int CheckIntervalMs = 50;

void AwaitRoom(int line, const StopSignals& signals)
{
    pollfd sources[] = {{line, POLLOUT, 0}, {signals.Handle(), POLLIN, 0}};
    poll(sources, 2, CheckIntervalMs);
}

} // namespace

struct SendingLine::VirtualEnd {
    FileDescriptor master;
    std::string slavePath;
};

SendingLine::SendingLine(StopSignals& signals) : signals(signals)
{
}

SendingLine::~SendingLine() = default;

bool SendingLine::OpenVirtual()
{
    VirtualLine line;
    if (!OpenVirtualLine(line)) {
        error = errno;
        return false;
    }
    virtualEnd = std::make_unique<VirtualEnd>(VirtualEnd{std::move(line.master), line.slavePath});
    return true;
}

const std::string& SendingLine::SlavePath() const
{
    return virtualEnd->slavePath;
}

// A pseudo-terminal's master reads a hang-up while no one holds the slave open.
bool SendingLine::ReceiverAbsent() const
{
    pollfd line{virtualEnd->master.Get(), 0, 0};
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
        pollfd sources[] = {{virtualEnd->master.Get(), POLLIN, 0}, {signals.Handle(), POLLIN, 0}};
        if (poll(sources, 2, CheckIntervalMs) <= 0 || sources[0].revents == 0)
            continue;
        if (sources[0].revents & POLLHUP)
            return Outcome::Done;
        // Nothing is expected back; whatever comes is read so it cannot
        // keep the wait awake.
        unsigned char ignored[256];
        if (ReadSome(virtualEnd->master.Get(), ignored, sizeof ignored) < 0 && errno != EAGAIN) {
            error = errno;
            return Outcome::Failed;
        }
    }
}

SendingLine::Outcome SendingLine::Interruption() const
{
    if (StopRequested())
        return Outcome::Stopped;
    if (virtualEnd && ReceiverAbsent())
        return Outcome::ReceiverLeft;
    return Outcome::Done;
}

SendingLine::Outcome SendingLine::Write(const unsigned char* bytes, size_t count)
{
    Outcome outcome = Interruption();
    if (outcome != Outcome::Done)
        return outcome;
    // The pseudo-terminal's master, or the port.
    const int line = virtualEnd ? virtualEnd->master.Get() : port.Handle();
    const auto roomOrGiveUp = [&] {
        AwaitRoom(line, signals);
        outcome = Interruption();
        return outcome == Outcome::Done;
    };
    if (WriteAll(line, bytes, count, roomOrGiveUp) == count)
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

int64_t SendingLine::TakeUnread()
{
    const int64_t unread = TakeUnreadBytes(virtualEnd->slavePath);
    if (unread < 0)
        error = errno;
    return unread;
}
