// tavinel-receive, the program a script or a service runs, against the
// plainest copy from the same line, both in processes of their own.
//
// A 64 MiB release-1.8 transfer crosses a pseudo-terminal, written as fast as
// possible from a thread of the bench, steadily and then with a 0.2 s pause
// every 8 MiB: once received by the built
// tavinel-receive (start-up, reception with the SHA-256 of the data taken as
// it is written: everything a user waits for), once copied to a file by
// blocking reads gathered into full 64 KiB blocks, flushed at the end. Then tavinel-receive waits
// two seconds for a sender that never sends, until SIGTERM stops it; its
// share of a core over the wait is what an idle drop folder costs. The
// SHA-256 of the received file alone is timed too, as it is the part of the
// run that the plain copy does not do. Throughput comes from five rounds,
// each against the plain copies just before and after it, every round's
// ratio printed; the other figures are medians of three runs. Files in
// /dev/shm where there is one.

#include "BenchReport.h"
#include "BenchSupport.h"
#include "Sha256.h"
#include "TempFolder.h"
#include "PtyPair.h"
#include "ReceiveToolProcess.h"

#include <cstdio>

namespace {

Throughput ReceiveTool(const std::vector<unsigned char>& transfer, const std::string& destination,
                       const Flood& flood = SteadyFlood)
{
    PtyPair line;
    line.ReleaseReceiverSide();
    const Clock::time_point start = Clock::now();
    const pid_t receiver = StartReceiver(line.SlavePath(), destination);
    std::thread sender = StartFlood(line, transfer, flood);
    rusage usage{};
    const int status = Finish(receiver, usage);
    const double seconds = SecondsSince(start);
    sender.join();
    if (status != 0)
        throw std::runtime_error("tavinel-receive ended with status " + std::to_string(status));
    ExpectSize(destination, DataSize, "tavinel-receive");
    return Measured(seconds, ProcessorSeconds(usage));
}

// Seconds to digest the received file, read from the same folder: about
// what the SHA-256 adds to tavinel-receive's run.
double DigestSeconds(const std::string& path)
{
    std::vector<double> seconds;
    for (int run = 1; run <= Runs; ++run) {
        const Clock::time_point start = Clock::now();
        if (!FileSha256(path))
            throw std::runtime_error("cannot read the received file back");
        seconds.push_back(SecondsSince(start));
    }
    return Median(seconds);
}

double IdleWaitProcessorShare(const std::string& destination)
{
    PtyPair line;
    line.ReleaseReceiverSide();
    const pid_t receiver = StartReceiver(line.SlavePath(), destination);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(receiver, SIGTERM);
    rusage usage{};
    const int status = Finish(receiver, usage);
    const double seconds = SecondsSince(start);
    if (status != 3)
        throw std::runtime_error("idle tavinel-receive ended with status " + std::to_string(status));
    return ProcessorSeconds(usage) / seconds;
}

} // namespace

int main()
{
    const TempFolder folder(MemoryFolderBase());
    const std::string destination = folder.Path("received.bin");
    const std::vector<unsigned char> transfer = Release18Transfer();

    for (const Flood* flood : {&SteadyFlood, &PausingFlood})
        CompareWithPlainCopy(
            "tavinel-receive", [&] { return ReceiveTool(transfer, destination, *flood); }, transfer,
            destination, 0.90, *flood);
    ReceiveTool(transfer, destination);
    const double digest = DigestSeconds(destination);
    std::printf("of which the SHA-256 of the received 64 MiB, median of %d: %.1f ms (%.0f MiB/s)\n",
                Runs, digest * 1000, DataSize / MiB / digest);
    ReportIdleWait("tavinel-receive waiting for a sender (2 s)",
                   [&] { return IdleWaitProcessorShare(destination); });
    return 0;
}
