// How a reception compares with the plainest copy from the same line, and
// what an idle wait for a sender costs the processor.
//
// A 64 MiB release-1.8 transfer crosses a pseudo-terminal, written as fast as
// possible from a second thread: once received by RunReception, once copied
// to a file by blocking reads gathered into full 64 KiB blocks, flushed at
// the end. The files live in
// memory (/dev/shm where there is one), so that the disk's write-back does
// not blur the comparison. Then a reception waits two seconds for a sender
// that never sends, until a timer stands in for the user's Stop. Each
// figure is the median of three runs.

#include "BenchReport.h"
#include "BenchSupport.h"
#include "FileDescriptor.h"
#include "ReceptionHost.h"
#include "ReceptionSettings.h"
#include "RunReception.h"
#include "SerialLink.h"
#include "TempFolder.h"
#include "PtyPair.h"

#include <array>
#include <poll.h>
#include <sys/timerfd.h>

namespace {

// The least a window does: nothing to show, nothing to drain, a wait that
// sleeps in poll() until the port or the one "window event" wakes it: a
// timer standing for the user's Stop.
class BenchHost : public ReceptionHost {
public:
    BenchHost(const std::string& portPath, const std::string& destination)
        : stopTimer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        settings.portName = portPath;
        settings.lineInterface = LineInterface::Sb87;
        settings.destinationPath = destination;
    }

    void StopAfter(std::chrono::seconds delay)
    {
        itimerspec when{};
        when.it_value.tv_sec = delay.count();
        timerfd_settime(stopTimer.Get(), 0, &when, nullptr);
    }

    void PortOpening() override {}
    void SenderAwaited(const ReleaseFraming&) override {}
    void CountAwaited() override {}
    void CountReceived(uint32_t) override {}
    void DataAwaited(uint32_t) override {}
    void ProgressStep(uint64_t, uint32_t) override {}
    void Ended(const ReceptionResult&) override {}

    void DrainMessages() override {}
    void WaitForInputOrEvent() override
    {
        std::array<pollfd, 2> sources{{{link.Handle(), POLLIN, 0}, {stopTimer.Get(), POLLIN, 0}}};
        poll(sources.data(), sources.size(), -1);
        if (sources[1].revents & POLLIN)
            running = false;
    }
    bool Running() const override { return running; }
    void ResetControls() override
    {
        running = false;
        link.Close();
    }
    CSerialLink& Link() override { return link; }

    ReceptionSettings settings;

private:
    FileDescriptor stopTimer;
    CSerialLink link;
    bool running = true;
};

Throughput Reception(const std::vector<unsigned char>& transfer, const std::string& destination)
{
    PtyPair line;
    LineSender sender(line);
    SendingPlan plan = AsFastAsPossible(transfer);
    BenchHost host(line.SlavePath(), destination);
    const double processorBefore = ProcessorSeconds(RUSAGE_THREAD);
    const Clock::time_point start = Clock::now();
    sender.Start(std::move(plan));
    const ReceptionResult result = RunReception(host, host.settings);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_THREAD) - processorBefore;
    sender.WaitUntilSent();
    ExpectEnding(result, ReceptionEnding::Complete);
    ExpectSize(destination, DataSize, "reception");
    return Measured(seconds, processor);
}

// The share of the wait's wall time that the process spent on a processor.
double IdleWaitProcessorShare(const std::string& destination)
{
    PtyPair line;
    BenchHost host(line.SlavePath(), destination);
    host.StopAfter(std::chrono::seconds(2));
    const double processorBefore = ProcessorSeconds(RUSAGE_SELF);
    const Clock::time_point start = Clock::now();
    const ReceptionResult result = RunReception(host, host.settings);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_SELF) - processorBefore;
    ExpectEnding(result, ReceptionEnding::Stopped);
    return processor / seconds;
}

} // namespace

int main()
{
    const TempFolder folder(MemoryFolderBase());
    const std::string destination = folder.Path("received.bin");
    const std::vector<unsigned char> transfer = Release18Transfer();

    CompareWithPlainCopy(
        "reception", [&] { return Reception(transfer, destination); }, transfer, destination, 0.80);
    ReportIdleWait("idle wait for a sender (2 s)",
                   [&] { return IdleWaitProcessorShare(destination); });
    return 0;
}
