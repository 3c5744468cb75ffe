// What one 1 KiB burst costs tavinel-receive, against `cat`, all of them
// run side by side, at the same moment, each on a pseudo-terminal of its
// own: a burst once a second (as at 9600 bps) and one every 90 ms (as at
// 115200 bps). The readers: tavinel-receive with its normal output (its
// progress lines go to a file that is no terminal) and with --quiet, both
// told of a release-1.8 transfer one byte longer than sent, so that, like
// `cat`, they are still waiting when measured; `cat` copying its line to a
// file; and two floors, processes of the bench's own that copy their line
// to a file as plainly as can be, one sleeping in a blocking read as `cat`
// does, one in ppoll on the port and a watch of its node, then a read, as
// tavinel-receive does. A floor is not faster than `cat`: what they move
// from run to run is the noise. Each burst is written to every line a few
// milliseconds apart, in a fresh random order, so that no reader always
// comes first or last. Per burst: processor time from the scheduler
// (/proc/PID/schedstat) and wake-ups (voluntary context switches), taken
// after the start-up and the framing, up to the moment each file holds the
// last burst; the ratio to `cat` of the same run, and the medians of three
// runs. Files in /dev/shm where there is one.
//
// An argument picks the patterns whose name holds it ("90 ms", "second");
// any more name other tavinel-receives to run alongside (the build before
// a change, say).

#include "BenchSupport.h"
#include "PtyPair.h"
#include "ReceiveToolProcess.h"
#include "TempFolder.h"
#include "TestBytes.h"

#include <cstdio>
#include <memory>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/inotify.h>

namespace {

constexpr size_t BurstBytes = 1024;
// Between the same burst on two lines: long past a reader's work on it.
constexpr auto LineGap = std::chrono::milliseconds(3);
// Long enough for a process to start and open its line.
constexpr auto StartUpAllowance = std::chrono::milliseconds(500);
// For the receivers to take the framing and say so.
constexpr auto FramingAllowance = std::chrono::milliseconds(300);
constexpr auto LastBurstAllowance = std::chrono::seconds(10);

struct Pattern {
    const char* name;
    std::chrono::milliseconds period;
    int bursts;
};

const Pattern Patterns[] = {
    {"1 KiB every 90 ms", std::chrono::milliseconds(90), 333},
    {"1 KiB once a second", std::chrono::milliseconds(1000), 60},
};

enum class ReaderKind { Receiver, Cat, BlockingFloor, PollFloor };

struct ReaderPlan {
    std::string name;
    ReaderKind kind;
    std::vector<std::string> options = {};
    std::string program = TAVINEL_RECEIVE_PATH;
};

struct Reader {
    Reader(const ReaderPlan& plan, std::string file) : plan(plan), file(std::move(file))
    {
        line.ReleaseReceiverSide();
    }

    const ReaderPlan& plan;
    PtyPair line;
    std::string file;
    pid_t process = -1;
    Cost before;
};

// A blocking read, then its write: what `cat` does.
[[noreturn]] void BlockingFloor(int port, int file)
{
    static unsigned char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(port, buffer, sizeof buffer);
        if (got <= 0 || write(file, buffer, static_cast<size_t>(got)) != got)
            _exit(1);
    }
}

// As tavinel-receive waits: the stop signals blocked but for the wait, the
// port non-blocking, ppoll on it and on a watch of its node, then a read.
[[noreturn]] void PollFloor(const char* portPath, int port, int file)
{
    sigset_t stops;
    sigset_t waitMask;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &waitMask);
    fcntl(port, F_SETFL, fcntl(port, F_GETFL) | O_NONBLOCK);
    const int opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(opens, portPath, IN_OPEN);
    static unsigned char buffer[64 * 1024];
    for (;;) {
        pollfd sources[2] = {{opens, POLLIN, 0}, {port, POLLIN, 0}};
        ppoll(sources, 2, nullptr, &waitMask);
        const ssize_t got = read(port, buffer, sizeof buffer);
        if (got <= 0 || write(file, buffer, static_cast<size_t>(got)) != got)
            _exit(1);
    }
}

// The bench has no thread of its own yet, so the child may call anything.
pid_t StartFloor(const std::string& portPath, const std::string& destination, ReaderKind kind)
{
    const pid_t floor = fork();
    if (floor < 0)
        throw std::runtime_error("cannot start a floor reader");
    if (floor > 0)
        return floor;
    const int port = open(portPath.c_str(), O_RDONLY | O_NOCTTY);
    const int file = open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (port < 0 || file < 0)
        _exit(1);
    if (kind == ReaderKind::BlockingFloor)
        BlockingFloor(port, file);
    PollFloor(portPath.c_str(), port, file);
}

pid_t Start(const Reader& reader)
{
    const ReaderPlan& plan = reader.plan;
    switch (plan.kind) {
    case ReaderKind::Receiver: return StartReceiver(reader.line.SlavePath(), reader.file, plan.options, plan.program);
    case ReaderKind::Cat: return StartCat(reader.line.SlavePath(), reader.file);
    case ReaderKind::BlockingFloor:
    case ReaderKind::PollFloor: return StartFloor(reader.line.SlavePath(), reader.file, plan.kind);
    }
    return -1;
}

// A receiver keeps the data alone; the others copy the whole stream.
const std::vector<unsigned char>& Expected(const Reader& reader, const std::vector<unsigned char>& data,
                                           const std::vector<unsigned char>& stream)
{
    return reader.plan.kind == ReaderKind::Receiver ? data : stream;
}

struct BurstCost {
    double microsecondsPerBurst;
    double wakeUpsPerBurst;
};

// One run of `pattern`: each reader's cost per burst, in the order of `plans`.
std::vector<BurstCost> Run(const Pattern& pattern, const std::vector<ReaderPlan>& plans, const TempFolder& folder,
                          std::mt19937& random)
{
    const std::vector<unsigned char> data = PatternBytes(BurstBytes * static_cast<size_t>(pattern.bursts));
    const std::vector<unsigned char> framing =
        TestFraming(ProtocolVariant::Tavinel18, static_cast<uint32_t>(data.size() + 1));
    std::vector<unsigned char> stream = framing;
    stream.insert(stream.end(), data.begin(), data.end());

    std::vector<std::unique_ptr<Reader>> readers;
    for (const ReaderPlan& plan : plans)
        readers.push_back(std::make_unique<Reader>(plan, folder.Path(std::to_string(readers.size()) + ".bin")));
    for (auto& reader : readers)
        reader->process = Start(*reader);
    std::this_thread::sleep_for(StartUpAllowance);
    // One that has ended already would leave its line full, and the bursts waiting.
    for (auto& reader : readers)
        if (waitpid(reader->process, nullptr, WNOHANG) != 0)
            throw std::runtime_error(reader->plan.name + " did not start");
    for (auto& reader : readers)
        reader->line.Send(framing);
    std::this_thread::sleep_for(FramingAllowance);
    for (auto& reader : readers)
        reader->before = UsedSoFar(reader->process);

    std::vector<size_t> order(readers.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const Clock::time_point start = Clock::now();
    for (int burst = 0; burst < pattern.bursts; ++burst) {
        std::this_thread::sleep_until(start + pattern.period * burst);
        std::shuffle(order.begin(), order.end(), random);
        const std::vector<unsigned char> bytes(data.begin() + static_cast<long>(burst * BurstBytes),
                                               data.begin() + static_cast<long>((burst + 1) * BurstBytes));
        for (size_t i : order) {
            readers[i]->line.Send(bytes);
            std::this_thread::sleep_for(LineGap);
        }
    }

    std::vector<BurstCost> costs;
    for (auto& reader : readers) {
        const size_t size = Expected(*reader, data, stream).size();
        const Clock::time_point deadline = Clock::now() + LastBurstAllowance;
        while (std::filesystem::file_size(reader->file) < size && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const Cost after = UsedSoFar(reader->process);
        costs.push_back({(after.processorSeconds - reader->before.processorSeconds) * 1e6 / pattern.bursts,
                         (after.wakeUps - reader->before.wakeUps) / pattern.bursts});
    }
    for (auto& reader : readers) {
        kill(reader->process, SIGTERM);
        rusage usage{};
        Finish(reader->process, usage);
        if (ReadWholeFile(reader->file) != Expected(*reader, data, stream))
            throw std::runtime_error(reader->plan.name + ": the file does not hold the stream");
    }
    return costs;
}

std::vector<ReaderPlan> Plans(int argc, char** argv)
{
    std::vector<ReaderPlan> plans{
        {"tavinel-receive", ReaderKind::Receiver},
        {"tavinel-receive --quiet", ReaderKind::Receiver, {"--quiet"}},
        {"cat", ReaderKind::Cat},
        {"floor, blocking read", ReaderKind::BlockingFloor},
        {"floor, ppoll then read", ReaderKind::PollFloor},
    };
    for (int other = 2; other < argc; ++other)
        plans.push_back({std::string("tavinel-receive ") + argv[other], ReaderKind::Receiver, {}, argv[other]});
    return plans;
}

size_t CatIndex(const std::vector<ReaderPlan>& plans)
{
    for (size_t i = 0; i < plans.size(); ++i)
        if (plans[i].kind == ReaderKind::Cat)
            return i;
    throw std::logic_error("no cat to compare with");
}

} // namespace

int main(int argc, char** argv)
{
    const TempFolder folder(MemoryFolderBase());
    const std::string only = argc > 1 ? argv[1] : "";
    const std::vector<ReaderPlan> plans = Plans(argc, argv);
    const size_t cat = CatIndex(plans);
    std::mt19937 random(std::random_device{}());

    for (const Pattern& pattern : Patterns) {
        if (std::string(pattern.name).find(only) == std::string::npos)
            continue;
        std::vector<std::vector<double>> costs(plans.size()), ratios(plans.size()), wakeUps(plans.size());
        for (int run = 1; run <= Runs; ++run) {
            const std::vector<BurstCost> measured = Run(pattern, plans, folder, random);
            std::printf("%s, run %d of %d (%d bursts), processor per burst:\n", pattern.name, run, Runs,
                        pattern.bursts);
            for (size_t i = 0; i < plans.size(); ++i) {
                const double ratio = measured[i].microsecondsPerBurst / measured[cat].microsecondsPerBurst;
                costs[i].push_back(measured[i].microsecondsPerBurst);
                ratios[i].push_back(ratio);
                wakeUps[i].push_back(measured[i].wakeUpsPerBurst);
                std::printf("  %-32s %7.1f us, %.2f wake-ups, %.2f of cat\n", plans[i].name.c_str(),
                            measured[i].microsecondsPerBurst, measured[i].wakeUpsPerBurst, ratio);
            }
            std::fflush(stdout);
        }
        std::printf("%s, median of %d:\n", pattern.name, Runs);
        for (size_t i = 0; i < plans.size(); ++i)
            std::printf("  %-32s %7.1f us, %.2f wake-ups, %.2f of cat%s\n", plans[i].name.c_str(),
                        Median(costs[i]), Median(wakeUps[i]), Median(ratios[i]),
                        plans[i].kind == ReaderKind::Receiver ? " (target <= 1.20)" : "");
    }
    return 0;
}
