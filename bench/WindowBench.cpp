// The real receiver window (offscreen) against the same limits as the
// reception alone: a 64 MiB release-1.8 transfer through the window, sent
// steadily and with a 0.2 s pause every 8 MiB, compared with the plain
// copy (blocking reads gathered into full 64 KiB blocks, flushed at the
// end) from the same kind of line, run in a process of its own; again with
// accessibility switched on, as a screen reader would, for 32 MiB and
// 128 MiB sent steadily and 64 MiB with pauses; the processor time the
// whole program uses while the window waits five seconds for a sender that
// never sends; then the window's peak resident memory after transfers of
// 16 MiB and 256 MiB (and 1 GiB when TAVINEL_BENCH_GIB=1), and with its
// About box open for three seconds while a 64 MiB transfer floods in,
// against its resident memory before any reception. Each throughput figure
// comes from five rounds, each between two plain copies; every round's
// ratio is to reach the target.
// An argument picks the parts whose name holds it: "throughput", "idle",
// "memory".

#include "BenchReport.h"
#include "BenchSupport.h"
#include "LineIntake.h"
#include "ObservedReceiver.h"
#include "ReceptionStatus.h"
#include "TempFolder.h"
#include "PtyPair.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

constexpr int IdleWaitMilliseconds = 5000;
constexpr int BoxOpenMilliseconds = 3000;

// Receives `transfer` through the window, sent as `flood` says once the
// window waits for it; `whileReceiving` runs at the first progress step.
std::string ReceiveThroughTheWindow(const std::function<std::thread(PtyPair&)>& startSender,
                                    TempPortMap& ports, const std::string& destination,
                                    const std::function<void(ObservedReceiver&)>& whileReceiving = {})
{
    PtyPair line;
    ports.Point("COM2", line.SlavePath());
    ObservedReceiver receiver;
    receiver.show();
    std::thread sender;
    bool stepSeen = false;
    receiver.onStatus = [&](const std::string& text) {
        // The observer keeps every status; only the latest matter here, and
        // a long reception's record would count as the window's memory.
        if (receiver.statuses.size() > 4096)
            receiver.statuses.erase(receiver.statuses.begin(), receiver.statuses.end() - 1);
        if (IsWaitingForSender(text))
            sender = startSender(line);
        if (!stepSeen && whileReceiving && text.rfind("Reception: ", 0) == 0) {
            stepSeen = true;
            whileReceiving(receiver);
        }
    };
    const std::string ending = receiver.ReceiveInto(destination);
    if (sender.joinable())
        sender.join();
    return ending;
}

// Timed from the sender's start, as the plain copy is: building and showing
// a window for each round would otherwise count as time spent on the data.
Throughput ThroughTheWindow(const std::vector<unsigned char>& transfer, const Flood& flood,
                            TempPortMap& ports, const std::string& destination)
{
    double processorBefore = 0;
    Clock::time_point start;
    const std::string ending = ReceiveThroughTheWindow(
        [&](PtyPair& line) {
            processorBefore = ProcessorSeconds(RUSAGE_THREAD);
            start = Clock::now();
            return StartFlood(line, transfer, flood);
        },
        ports, destination);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_THREAD) - processorBefore;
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

    if (wanted("throughput")) {
        const std::vector<unsigned char> transfer = Release18Transfer();
        for (const Flood* flood : {&SteadyFlood, &PausingFlood})
            CompareWithPlainCopy(
                "window", [&] { return ThroughTheWindow(transfer, *flood, ports, destination); },
                transfer, destination, 0.90, *flood);
        // As with a screen reader listening: every change is announced. A
        // small and a large file steadily, as the pausing flood is above.
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (platform) {
            platform->setActive(true);
            for (const auto& [name, size] : {std::pair{"window, accessibility on, 32 MiB", 32u << 20},
                                             std::pair{"window, accessibility on, 128 MiB", 128u << 20}}) {
                const std::vector<unsigned char> sized = Release18Transfer(size);
                CompareWithPlainCopy(
                    name, [&] { return ThroughTheWindow(sized, SteadyFlood, ports, destination); }, sized,
                    destination, 0.90, SteadyFlood);
            }
            CompareWithPlainCopy(
                "window, accessibility on, 64 MiB",
                [&] { return ThroughTheWindow(transfer, PausingFlood, ports, destination); }, transfer,
                destination, 0.90, PausingFlood);
            platform->setActive(false);
        }
    }
    if (wanted("idle"))
        ReportIdleWait("the window's wait for a sender (5 s)",
                       [&] { return IdleWaitProcessorShare(ports, destination); });
    if (wanted("memory"))
        ReportMemory(ports, destination);
    return 0;
}
