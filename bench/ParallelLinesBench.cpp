// Many lines on one machine: N tavinel-receive processes, each receiving a
// release-1.8 transfer on a pseudo-terminal of its own at 115200 bps (a
// chunk every 10 ms, from one sender thread for all the lines), against N
// `cat` processes copying the same streams, for N = 8, 32, 128 and 256.
// Figures: the processor time of all the receivers together while the
// streams flow (from after their start-up to the moment each file holds its
// stream), as a share of one core over the stream's seconds, and whether
// every file is exact. One run each; an argument gives the largest N.

#include "BenchSupport.h"
#include "PtyPair.h"
#include "ReceiveToolProcess.h"
#include "TempFolder.h"
#include "TestBytes.h"

#include <cstdio>
#include <memory>

namespace {

constexpr double StreamSeconds = 5;
constexpr double BytesPerSecond = 11520;
constexpr auto ChunkPeriod = std::chrono::milliseconds(10);
// Long enough for every process to start and open its line on a busy machine.
constexpr auto StartUpAllowance = std::chrono::seconds(2);

struct Lines {
    std::vector<std::unique_ptr<PtyPair>> lines;
    std::vector<std::vector<unsigned char>> transfers;
    std::vector<std::string> files;
};

// Every line's sender at once, chunk by chunk, at the line's rate.
void SendAll(Lines& all)
{
    const std::atomic<bool> never = false;
    const Clock::time_point start = Clock::now();
    std::vector<size_t> sent(all.lines.size(), 0);
    for (uint64_t tick = 1;; ++tick) {
        std::this_thread::sleep_until(start + ChunkPeriod * tick);
        const auto due = static_cast<size_t>(BytesPerSecond * std::chrono::duration<double>(ChunkPeriod * tick).count());
        bool left = false;
        for (size_t i = 0; i < all.lines.size(); ++i) {
            const size_t until = std::min(due, all.transfers[i].size());
            if (until > sent[i])
                sent[i] += all.lines[i]->Send(all.transfers[i].data() + sent[i], until - sent[i], never);
            left |= sent[i] < all.transfers[i].size();
        }
        if (!left)
            return;
    }
}

// The share of one core that `count` processes started by `start` used,
// and how many of their files hold exactly what they should.
std::pair<double, size_t> Run(size_t count, const TempFolder& folder, bool tool)
{
    const std::vector<unsigned char> data = PatternBytes(static_cast<size_t>(BytesPerSecond * StreamSeconds));
    Lines all;
    std::vector<pid_t> processes;
    for (size_t i = 0; i < count; ++i) {
        all.lines.push_back(std::make_unique<PtyPair>());
        all.lines.back()->ReleaseReceiverSide();
        all.transfers.push_back(Framed18(data));
        all.files.push_back(folder.Path("line" + std::to_string(i) + ".bin"));
        processes.push_back(tool ? StartReceiver(all.lines.back()->SlavePath(), all.files.back())
                                 : StartCat(all.lines.back()->SlavePath(), all.files.back()));
    }
    std::this_thread::sleep_for(StartUpAllowance);
    std::vector<Cost> before;
    for (pid_t process : processes)
        before.push_back(UsedSoFar(process));
    SendAll(all);
    double processor = 0;
    size_t exact = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t expected = tool ? data.size() : all.transfers[i].size();
        while (std::filesystem::file_size(all.files[i]) < expected)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        processor += UsedSoFar(processes[i]).processorSeconds - before[i].processorSeconds;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!tool)
            kill(processes[i], SIGTERM);
        rusage usage{};
        const int status = Finish(processes[i], usage);
        const std::vector<unsigned char> received = ReadWholeFile(all.files[i]);
        exact += (tool ? status == 0 && received == data : received == all.transfers[i]) ? 1 : 0;
    }
    return {processor / StreamSeconds, exact};
}

} // namespace

int main(int argc, char** argv)
{
    const TempFolder folder(MemoryFolderBase());
    const size_t largest = argc > 1 ? std::stoul(argv[1]) : 256;
    for (size_t count : {8, 32, 128, 256}) {
        if (count > largest)
            break;
        const auto [tool, toolExact] = Run(count, folder, true);
        const auto [cat, catExact] = Run(count, folder, false);
        std::printf("%zu lines at 115200 bps: tavinel-receive %.1f%% of one core (%.2f%% a line, %zu of "
                    "%zu files exact), cat %.1f%% (%zu exact); ratio %.2f (target: 256 lines <= 50%%)\n",
                    count, tool * 100, tool * 100 / count, toolExact, count, cat * 100, catExact,
                    tool / cat);
    }
    return 0;
}
