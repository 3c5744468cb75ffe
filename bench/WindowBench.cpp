// The real receiver window (offscreen) against the same limits as the
// reception alone: a 64 MiB release-1.8 transfer through the window, sent
// steadily and with a 0.2 s pause every 8 MiB, compared with the plain
// copy (blocking reads gathered into full 64 KiB blocks, flushed at the
// end) from the same kind of line, run in a process of its own; again with
// accessibility switched on, as a screen reader would, for 32 MiB and
// 128 MiB sent steadily and 64 MiB with pauses (offscreen that is Qt's own
// switch: events made and dispatched, sent nowhere; on a desktop with an
// AT-SPI bus, bench/window-bench-on-a-desktop.sh, every comparison runs
// with the bus, as nothing can switch it off there); the processor time the
// whole program uses while the window waits five seconds for a sender that
// never sends; then the window's peak resident memory after transfers of
// 16 MiB and 256 MiB (and 1 GiB when TAVINEL_BENCH_GIB=1), and with its
// About box open for three seconds while a 64 MiB transfer floods in,
// against its resident memory before any reception. Each throughput figure
// comes from five rounds, each between two plain copies; every round's
// ratio is to reach the target.
// An argument picks the parts whose name holds it: "throughput", "idle",
// "memory", or a throughput comparison by a piece of its name ("32 MiB",
// "accessibility on", "pausing").

#include "BenchReport.h"
#include "BenchSupport.h"
#include "LineIntake.h"
#include "ObservedReceiver.h"
#include "ReceptionStatus.h"
#include "TempFolder.h"
#include "PtyPair.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <set>
#include <utility>
#include <string>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

constexpr int IdleWaitMilliseconds = 5000;
constexpr int BoxOpenMilliseconds = 3000;
constexpr int BusWaitMilliseconds = 5000;

// The window as a user runs it: the observer's record of each count's text,
// which the tests read, is left out, as the window itself makes a count's
// text only when it paints it.
class BenchWindow : public ObservedReceiver {
public:
    // Runs at the first progress count.
    std::function<void()> atFirstCount;

    void ProgressStep(uint64_t sequence, uint32_t count) override
    {
        CReceiverDlg::ProgressStep(sequence, count);
        if (atFirstCount)
            std::exchange(atFirstCount, nullptr)();
    }
};

// Receives `transfer` through the window, sent as `flood` says once the
// window waits for it; `whileReceiving` runs at the first progress step.
std::string ReceiveThroughTheWindow(const std::function<std::thread(PtyPair&)>& startSender,
                                    TempPortMap& ports, const std::string& destination,
                                    const std::function<void(ObservedReceiver&)>& whileReceiving = {})
{
    PtyPair line;
    ports.Point("COM2", line.SlavePath());
    BenchWindow receiver;
    receiver.show();
    std::thread sender;
    receiver.onStatus = [&](const std::string& text) {
        if (IsWaitingForSender(text))
            sender = startSender(line);
    };
    if (whileReceiving)
        receiver.atFirstCount = [&] { whileReceiving(receiver); };
    const std::string ending = receiver.ReceiveInto(destination);
    if (sender.joinable())
        sender.join();
    return ending;
}

// Timed from the sender's start, as the plain copy here is once it has
// opened its port and file: building and showing a window for each round,
// or forking the copy, would otherwise count as time spent on the data.
// The processor is the whole program's, every thread of the window (Qt's
// D-Bus thread with an accessibility bus up) but the sender, whose
// counterpart in the plain copy's round is not counted either.
Throughput ThroughTheWindow(const std::vector<unsigned char>& transfer, const Flood& flood,
                            TempPortMap& ports, const std::string& destination)
{
    double processorBefore = 0;
    double senderProcessor = 0;
    Clock::time_point start;
    const std::string ending = ReceiveThroughTheWindow(
        [&](PtyPair& line) {
            processorBefore = ProcessorSeconds(RUSAGE_SELF);
            start = Clock::now();
            return std::thread([&line, &transfer, &flood, &senderProcessor] {
                SendFlood(line, transfer, flood);
                senderProcessor = ProcessorSeconds(RUSAGE_THREAD);
            });
        },
        ports, destination);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_SELF) - processorBefore - senderProcessor;
    ExpectFinished(ending);
    const size_t dataSize = transfer.size() - TestFraming(ProtocolVariant::Tavinel18, 0).size();
    ExpectSize(destination, dataSize, "window");
    return Measured(seconds, processor, dataSize);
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

// A release-1.8 transfer of `size` data bytes, made up as it is sent, so
// that the bench holds no copy of it in memory.
std::thread StartPatternFlood(PtyPair& line, size_t size)
{
    return std::thread([&line, size] {
        const std::atomic<bool> never = false;
        const std::vector<unsigned char> framing = TestFraming(ProtocolVariant::Tavinel18,
                                                               static_cast<uint32_t>(size));
        const std::vector<unsigned char> block = PatternBytes(CopyBufferSize);
        line.Send(framing.data(), framing.size(), never);
        for (size_t sent = 0; sent < size;) {
            const size_t count = std::min(block.size(), size - sent);
            if (line.Send(block.data(), count, never) != count)
                throw std::runtime_error("write to the line failed");
            sent += count;
        }
    });
}

// Peak resident memory over a reception of `size` bytes of data.
double PeakAfter(size_t size, TempPortMap& ports, const std::string& destination,
                 const std::function<void(ObservedReceiver&)>& whileReceiving = {})
{
    ResetPeakMemory();
    ExpectFinished(ReceiveThroughTheWindow([size](PtyPair& line) { return StartPatternFlood(line, size); },
                                           ports, destination, whileReceiving));
    ExpectSize(destination, size, "window");
    return PeakResidentMiB();
}

// Opens the About box from the reception's drain and closes it a few
// seconds later, while the sender floods the line.
void AboutBoxForAWhile(ObservedReceiver& receiver)
{
    QTimer::singleShot(0, &receiver, [&receiver] {
        QTimer::singleShot(BoxOpenMilliseconds, &receiver, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        receiver.OnSysCommand(WindowCommand::About);
    });
}

void ReportMemory(TempPortMap& ports, const std::string& destination)
{
    std::vector<std::pair<const char*, size_t>> sizes{{"16 MiB", 16u << 20}, {"256 MiB", 256u << 20}};
    const char* gib = std::getenv("TAVINEL_BENCH_GIB");
    if (gib && std::string(gib) == "1")
        sizes.push_back({"1 GiB", size_t{1} << 30});
    // A reception first, so that the idle figure counts what any reception
    // loads once (fonts, the file's code paths).
    PeakAfter(1u << 20, ports, destination);
    const double idle = ResidentMiB();
    std::printf("window resident memory, idle after a first reception: %.1f MiB\n", idle);
    for (const auto& [name, size] : sizes) {
        const double peak = PeakAfter(size, ports, destination);
        std::printf("window peak resident memory over a %s reception: %.1f MiB, ratio to idle %.2f "
                    "(target <= 1.50)\n", name, peak, peak / idle);
    }
    const double boxPeak = PeakAfter(64u << 20, ports, destination, AboutBoxForAWhile);
    std::printf("window peak resident memory, About box open %d s during a 64 MiB flood: %.1f MiB, "
                "%.1f MiB over idle (bound on what is held meanwhile: %zu MiB)\n",
                BoxOpenMilliseconds / 1000, boxPeak, boxPeak - idle, LineIntake::HeldBound >> 20);
}

// The window's throughput comparisons: the plain window, and as with a
// screen reader listening, where every change is announced: a small and a
// large file steadily, 64 MiB with pauses.
struct Comparison {
    size_t size;
    const Flood& flood;
    bool accessible;
};
const Comparison Comparisons[] = {
    {64u << 20, SteadyFlood, false},
    {64u << 20, PausingFlood, false},
    {32u << 20, SteadyFlood, true},
    {128u << 20, SteadyFlood, true},
    {64u << 20, PausingFlood, true},
};

// Where the platform has an accessibility bridge (xcb's AT-SPI), it comes up
// by itself once it has found a bus that asks for it (a screen reader's, or
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), a few event-loop turns after start.
bool AccessibilityBusUp()
{
    if (QGuiApplication::platformName() == "offscreen")
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < BusWaitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return QAccessible::isActive();
}

// Offscreen, "accessibility on" is the platform's own switch: Qt makes and
// dispatches each event, and the offscreen platform sends it nowhere. With a
// bus up, every comparison runs with it, as nothing can switch it off.
std::string ComparisonName(const Comparison& comparison, bool busUp)
{
    const std::string size = std::to_string(comparison.size >> 20) + " MiB";
    if (busUp)
        return "window, accessibility bus, " + size;
    return comparison.accessible ? "window, accessibility on, " + size : "window, " + size;
}

void ReportThroughput(const std::string& only, TempPortMap& ports, const std::string& destination)
{
    const bool busUp = AccessibilityBusUp();
    std::printf("platform %s, accessibility %s\n", qPrintable(QGuiApplication::platformName()),
                busUp ? "bus up (AT-SPI), on in every comparison" : "switched on by the bench where named");
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    std::set<std::string> done;
    for (const Comparison& comparison : Comparisons) {
        const std::string name = ComparisonName(comparison, busUp);
        const std::string selector = name + ", " + comparison.flood.name;
        if ((!only.empty() && selector.find(only) == std::string::npos) || !done.insert(selector).second)
            continue;
        const bool switched = comparison.accessible && !busUp;
        if (switched && !platform)
            continue;
        if (switched)
            platform->setActive(true);
        const std::vector<unsigned char> transfer = Release18Transfer(comparison.size);
        CompareWithPlainCopy(
            name.c_str(), [&] { return ThroughTheWindow(transfer, comparison.flood, ports, destination); },
            transfer, destination, 0.90, comparison.flood, CopyClock::FromSenderStart);
        if (switched)
            platform->setActive(false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    TempPortMap ports;
    const TempFolder folder(MemoryFolderBase());
    const std::string destination = folder.Path("received.bin");
    const std::string only = argc > 1 ? argv[1] : "";
    const auto wanted = [&](const char* part) { return std::string(part).find(only) != std::string::npos; };

    // "throughput" runs every comparison; a piece of one's name, that one.
    if (wanted("throughput"))
        ReportThroughput({}, ports, destination);
    else if (!wanted("idle") && !wanted("memory"))
        ReportThroughput(only, ports, destination);
    if (wanted("idle"))
        ReportIdleWait("the window's wait for a sender (5 s)",
                       [&] { return IdleWaitProcessorShare(ports, destination); });
    if (wanted("memory"))
        ReportMemory(ports, destination);
    return 0;
}
