// The real receiver window (offscreen) against the same limits as the
// reception alone: a 64 MiB release-1.8 transfer through the window compared
// with the plain blocking 64 KiB read/write copy from the same kind of line,
// run in a process of its own, and the processor time the whole program uses
// while the window waits five seconds for a sender that never sends. Each
// figure is the median of three runs.

#include "BenchReport.h"
#include "BenchSupport.h"
#include "ObservedReceiver.h"
#include "ReceptionStatus.h"
#include "TempFolder.h"
#include "PtyPair.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int IdleWaitMilliseconds = 5000;

Throughput ThroughTheWindow(const std::vector<unsigned char>& transfer, TempPortMap& ports,
                            const std::string& destination)
{
    PtyPair line;
    ports.Point("COM2", line.SlavePath());
    ObservedReceiver receiver;
    receiver.show();
    receiver.SendWhenWaiting(line, AsFastAsPossible(transfer));
    const double processorBefore = ProcessorSeconds(RUSAGE_THREAD);
    const Clock::time_point start = Clock::now();
    const std::string ending = receiver.ReceiveInto(destination);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_THREAD) - processorBefore;
    ExpectFinished(ending);
    ExpectSize(destination, DataSize, "window");
    return Measured(seconds, processor);
}

// The share of the wait's wall time that the whole program spent on a
// processor, from the "Attente..." status to the user's Stop.
double IdleWaitProcessorShare(TempPortMap& ports, const std::string& destination)
{
    PtyPair line;
    ports.Point("COM2", line.SlavePath());
    ObservedReceiver receiver;
    receiver.show();
    double processorBefore = 0;
    Clock::time_point start;
    receiver.onStatus = [&](const std::string& text) {
        if (!IsWaitingForSender(text))
            return;
        processorBefore = ProcessorSeconds(RUSAGE_SELF);
        start = Clock::now();
        QTimer::singleShot(IdleWaitMilliseconds, &receiver,
                           [&] { receiver.Item<QPushButton>(ReceiveButton)->click(); });
    };
    ExpectFinished(receiver.ReceiveInto(destination));
    return (ProcessorSeconds(RUSAGE_SELF) - processorBefore) / SecondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    TempPortMap ports;
    const TempFolder folder(MemoryFolderBase());
    const std::string destination = folder.Path("received.bin");
    const std::vector<unsigned char> transfer = Release18Transfer();

    CompareWithPlainCopy(
        "window", [&] { return ThroughTheWindow(transfer, ports, destination); }, transfer,
        destination, 0.90);
    ReportIdleWait("the window's wait for a sender (5 s)",
                   [&] { return IdleWaitProcessorShare(ports, destination); });
    return 0;
}
