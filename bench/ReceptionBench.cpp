// How a reception compares with the plainest copy from the same line, and
// what an idle wait for a sender costs the processor.
//
// A 64 MiB release-1.8 transfer crosses a pseudo-terminal, written as fast as
// possible from a second thread: once received by RunReception, once copied
// to a file by a read/write loop with a 64 KiB buffer. The files live in
// memory (/dev/shm where there is one), so that the disk's write-back does
// not blur the comparison. Then a reception waits two seconds for a sender
// that never sends, until a timer stands in for the user's Stop. Each
// figure is the median of three runs.

#include "BenchSupport.h"
#include "ReceptionHost.h"
#include "RunReception.h"
#include "SerialLink.h"

#include <array>
#include <cstdio>
#include <sys/timerfd.h>

namespace {

// The least a window does: nothing to show, nothing to drain, a wait that
// sleeps in poll() until the port or the one "window event" wakes it: a
// timer standing for the user's Stop.
class BenchHost : public ReceptionHost {
public:
    BenchHost(std::string portPath, std::string destination)
        : portPath(std::move(portPath)), destination(std::move(destination)),
          stopTimer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
    {
    }

    void StopAfter(std::chrono::seconds delay)
    {
        itimerspec when{};
        when.it_value.tv_sec = delay.count();
        timerfd_settime(stopTimer.Get(), 0, &when, nullptr);
    }

    int SpeedSelection() const override { return 0; }
    int InterfaceSelection() const override { return 1; }
    int VariantSelection() const override { return 0; }
    std::string PortText() const override { return portPath; }
    std::string PathText() const override { return destination; }
    void SetDestinationPath(const std::string&) override {}
    int32_t ByteCount() const override { return 0; }
    uint32_t LineSpeed(int) const override { return 115200; }

    void SetStatusText(const std::string& text) override { status = text; }
    void SetByteCountText(const std::string&) override {}
    void SetProgressRange(uint32_t) override {}
    void SetProgressPosition(uint32_t) override {}

    void DrainMessages() override {}
    void WaitForInputOrEvent() override
    {
        std::array<pollfd, 2> sources{{{link.handle, POLLIN, 0}, {stopTimer.Get(), POLLIN, 0}}};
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
    void ShowFileError(const std::string& message) override { status = message; }

    std::string status;

private:
    std::string portPath;
    std::string destination;
    Descriptor stopTimer;
    CSerialLink link;
    bool running = true;
};

Throughput Reception(const std::vector<unsigned char>& transfer, const std::string& destination)
{
    Line line;
    BenchHost host(line.Path(), destination);
    const double processorBefore = ProcessorSeconds(RUSAGE_THREAD);
    const Clock::time_point start = Clock::now();
    std::thread sender([&] { line.Send(transfer); });
    RunReception(host);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_THREAD) - processorBefore;
    sender.join();
    if (host.status != "Termine")
        throw std::runtime_error("reception ended with \"" + host.status + "\"");
    ExpectSize(destination, DataSize, "reception");
    return Measured(seconds, processor);
}

// The share of the wait's wall time that the process spent on a processor.
double IdleWaitProcessorShare(const std::string& destination)
{
    Line line;
    BenchHost host(line.Path(), destination);
    host.StopAfter(std::chrono::seconds(2));
    const double processorBefore = ProcessorSeconds(RUSAGE_SELF);
    const Clock::time_point start = Clock::now();
    RunReception(host);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_SELF) - processorBefore;
    if (host.status != "Termine")
        throw std::runtime_error("idle reception ended with \"" + host.status + "\"");
    return processor / seconds;
}

} // namespace

int main()
{
    const std::string folder = TempFolder();
    const std::string destination = folder + "/received.bin";
    const std::vector<unsigned char> transfer = Release18Transfer();

    std::vector<double> reception;
    std::vector<double> receptionProcessor;
    std::vector<double> plain;
    std::vector<double> plainProcessor;
    std::vector<double> idle;
    for (int run = 1; run <= Runs; ++run) {
        const Throughput received = Reception(transfer, destination);
        const Throughput copied = PlainCopy(transfer, destination);
        reception.push_back(received.mibPerSecond);
        receptionProcessor.push_back(received.processorMsPerMiB);
        plain.push_back(copied.mibPerSecond);
        plainProcessor.push_back(copied.processorMsPerMiB);
        std::printf("run %d: reception %.1f MiB/s (%.2f ms of processor per MiB), "
                    "plain copy %.1f MiB/s (%.2f ms per MiB)\n",
                    run, received.mibPerSecond, received.processorMsPerMiB, copied.mibPerSecond,
                    copied.processorMsPerMiB);
    }
    for (int run = 1; run <= Runs; ++run) {
        idle.push_back(IdleWaitProcessorShare(destination));
        std::printf("run %d: idle wait used %.3f%% of its time on a processor\n", run,
                    idle.back() * 100);
    }
    std::filesystem::remove_all(folder);

    const double receptionMedian = Median(reception);
    const double plainMedian = Median(plain);
    std::printf("reception, median of %d:  %.1f MiB/s, %.2f ms of processor per MiB\n", Runs,
                receptionMedian, Median(receptionProcessor));
    std::printf("plain copy, median of %d: %.1f MiB/s, %.2f ms of processor per MiB\n", Runs,
                plainMedian, Median(plainProcessor));
    std::printf("ratio: %.2f (target >= 0.80)\n", receptionMedian / plainMedian);
    std::printf("idle wait for a sender, median of %d: %.3f%% of the wait on a processor "
                "(target <= 1%%)\n",
                Runs, Median(idle) * 100);
    return 0;
}
