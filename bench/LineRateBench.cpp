// What the window and tavinel-receive cost at the rates of a real serial
// line, against `cat` copying the same stream. A sender writes to a
// pseudo-terminal at 115200 or 9600 bps, either a chunk every millisecond or
// 16-byte chunks for five seconds, or 1 KiB bursts for a minute (each burst
// one count shown, whose cost is printed too): once to the receiver
// window (offscreen), as a release-1.8 transfer of exactly that length, once
// to tavinel-receive, once to `cat`, both in processes of their own,
// copying their line to a file. Figures per second of stream: processor time
// and wake-ups (voluntary context switches) of the window's thread while the
// data flows (its statuses before and its reset after are a one-off cost
// that a real transfer of minutes spreads thin), and of the whole
// tavinel-receive and `cat` processes from the moment the stream starts to
// the moment their file holds it (their start-up and ending left out, as
// the window's are: tavinel-receive is told of one byte more than comes,
// so that, like `cat`, it is still waiting when measured, and is stopped
// then); the ratios of
// processor times against cat's are the figures to watch. Then the wake-ups
// of the window waiting for a sender that never sends. Each figure is the
// median of three runs.

#include "BenchSupport.h"
#include "ObservedReceiver.h"
#include "ReceptionStatus.h"
#include "TempFolder.h"
#include "PtyPair.h"
#include "ReceiveToolProcess.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <signal.h>

namespace {

constexpr int IdleWaitMilliseconds = 3000;
// Long enough for a process to start and open its line on a busy machine.
constexpr auto StartUpAllowance = std::chrono::milliseconds(500);

struct LineRate {
    const char* name;
    double bytesPerSecond;
    // 0: whatever a millisecond brings.
    size_t chunkBytes;
    // Bursts come rarely: a minute of them, so that one wake-up more or
    // less, or a once-a-minute task, weighs what it does in a real transfer.
    double seconds = 5;
};

// Ten bits on the line per byte: a start bit, eight data bits, a stop bit.
const LineRate Rates[] = {
    {"115200 bps, a chunk every ms", 11520, 0},
    {"115200 bps, 16-byte chunks", 11520, 16},
    {"9600 bps, a chunk every ms", 960, 0},
    {"9600 bps, 16-byte chunks", 960, 16},
    {"115200 bps, 1 KiB bursts", 11520, 1024, 60},
    {"9600 bps, 1 KiB bursts", 960, 1024, 60},
};

Cost Since(const rusage& before, const rusage& after)
{
    return {ProcessorSeconds(after) - ProcessorSeconds(before),
            static_cast<double>(after.ru_nvcsw - before.ru_nvcsw)};
}

rusage ThreadUsage()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage;
}

std::vector<unsigned char> Stream(const LineRate& rate)
{
    std::vector<unsigned char> data(static_cast<size_t>(rate.bytesPerSecond * rate.seconds));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    return data;
}

// The window's thread while the data flows, per second of it.
Cost Window(const LineRate& rate, TempPortMap& ports, const std::string& destination)
{
    const std::vector<unsigned char> data = Stream(rate);
    const std::vector<unsigned char> transfer = Framed18(data);
    PtyPair line;
    ports.Point("COM2", line.SlavePath());
    ObservedReceiver receiver;
    receiver.show();
    std::thread sender;
    rusage before{};
    rusage after{};
    Clock::time_point start;
    double seconds = 0;
    receiver.onStatus = [&](const std::string& text) {
        if (IsWaitingForSender(text))
            sender = std::thread([&] { SendPaced(line, transfer, rate.bytesPerSecond, rate.chunkBytes); });
        if (text == "Reception des donnees...") {
            before = ThreadUsage();
            start = Clock::now();
        }
        if (text == "Termine") {
            after = ThreadUsage();
            seconds = SecondsSince(start);
        }
    };
    ExpectFinished(receiver.ReceiveInto(destination));
    sender.join();
    ExpectSize(destination, data.size(), "window");
    const Cost cost = Since(before, after);
    return {cost.processorSeconds / seconds, cost.wakeUps / seconds};
}

// A whole process started on the line by `start`, while the data flows (its
// start-up, a one-off cost like the window's, comes before), until its file
// holds the stream, per second of stream; `cat` never ends by itself, so it
// is stopped then.
Cost Process(const LineRate& rate, const std::string& destination,
             pid_t (*start)(const std::string&, const std::string&), bool receiver)
{
    const std::vector<unsigned char> data = Stream(rate);
    const std::vector<unsigned char> transfer = Framed18(static_cast<uint32_t>(data.size() + 1), data);
    PtyPair line;
    line.ReleaseReceiverSide();
    const pid_t process = start(line.SlavePath(), destination);
    std::this_thread::sleep_for(StartUpAllowance);
    const Cost before = UsedSoFar(process);
    SendPaced(line, transfer, rate.bytesPerSecond, rate.chunkBytes);
    const size_t expected = receiver ? data.size() : transfer.size();
    while (std::filesystem::file_size(destination) < expected)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Until the last byte is in the file, as for the window: the ending
    // (checking the file, exiting) is a one-off cost too.
    const Cost after = UsedSoFar(process);
    kill(process, SIGTERM);
    rusage usage{};
    Finish(process, usage);
    ExpectSize(destination, expected, receiver ? "tavinel-receive" : "cat");
    return {(after.processorSeconds - before.processorSeconds) / rate.seconds,
            (after.wakeUps - before.wakeUps) / rate.seconds};
}

// Wake-ups per second of the window's thread while it waits for a sender,
// up to the user's Stop, the bench's own timer that clicks it left out.
double IdleWakeUps(TempPortMap& ports, const std::string& destination)
{
    PtyPair line;
    ports.Point("COM2", line.SlavePath());
    ObservedReceiver receiver;
    receiver.show();
    rusage before{};
    rusage atStop{};
    Clock::time_point start;
    double seconds = 0;
    receiver.onStatus = [&](const std::string& text) {
        if (!IsWaitingForSender(text))
            return;
        before = ThreadUsage();
        start = Clock::now();
        QTimer::singleShot(IdleWaitMilliseconds, &receiver, [&] {
            atStop = ThreadUsage();
            seconds = SecondsSince(start);
            receiver.Item<QPushButton>(ReceiveButton)->click();
        });
    };
    ExpectFinished(receiver.ReceiveInto(destination));
    return std::max(0.0, Since(before, atStop).wakeUps - 1) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    TempPortMap ports;
    const TempFolder folder(MemoryFolderBase());
    const std::string destination = folder.Path("received.bin");

    // An argument picks the rates whose name holds it, for a closer look.
    const std::string only = argc > 1 ? argv[1] : "";
    for (const LineRate& rate : Rates) {
        if (std::string(rate.name).find(only) == std::string::npos)
            continue;
        std::vector<double> window, windowWakeUps, tool, toolWakeUps, cat, catWakeUps;
        for (int run = 1; run <= Runs; ++run) {
            const Cost received = Window(rate, ports, destination);
            const Cost tooled = Process(rate, destination, StartReceiver, true);
            const Cost copied = Process(rate, destination, StartCat, false);
            window.push_back(received.processorSeconds * 1000);
            windowWakeUps.push_back(received.wakeUps);
            tool.push_back(tooled.processorSeconds * 1000);
            toolWakeUps.push_back(tooled.wakeUps);
            cat.push_back(copied.processorSeconds * 1000);
            catWakeUps.push_back(copied.wakeUps);
            std::printf("run %d, %s: window %.2f ms/s (%.1f wake-ups/s), tavinel-receive %.2f ms/s "
                        "(%.1f wake-ups/s), cat %.2f ms/s (%.1f wake-ups/s)\n",
                        run, rate.name, window.back(), windowWakeUps.back(), tool.back(),
                        toolWakeUps.back(), cat.back(), catWakeUps.back());
        }
        std::printf("%s, median of %d: window %.2f ms of processor per s (%.1f wake-ups/s), "
                    "tavinel-receive %.2f ms/s (%.1f wake-ups/s), cat %.2f ms/s (%.1f wake-ups/s); "
                    "ratio to cat: window %.2f, tavinel-receive %.2f (target <= 1.00)\n",
                    rate.name, Runs, Median(window), Median(windowWakeUps), Median(tool),
                    Median(toolWakeUps), Median(cat), Median(catWakeUps),
                    Median(window) / Median(cat), Median(tool) / Median(cat));
        if (rate.chunkBytes >= 1024) {
            const double perSecond = rate.bytesPerSecond / rate.chunkBytes;
            // The window shows at most four counts a second: bursts further
            // apart each show theirs.
            const bool countEachBurst = perSecond <= 4;
            std::printf("%s, each burst: window %.3f ms%s, tavinel-receive %.3f ms, cat %.3f ms; "
                        "tavinel-receive to cat %.2f (target <= 1.20)\n",
                        rate.name, Median(window) / perSecond,
                        countEachBurst ? " (its count shown; target <= 0.30)" : "", Median(tool) / perSecond,
                        Median(cat) / perSecond, Median(tool) / Median(cat));
        }
    }
    std::vector<double> idle;
    for (int run = 1; run <= Runs; ++run)
        idle.push_back(IdleWakeUps(ports, destination));
    std::printf("the window waiting for a sender, median of %d: %.2f wake-ups/s besides the bench's own "
                "Stop timer (target 0)\n", Runs,
                Median(idle));
    return 0;
}
