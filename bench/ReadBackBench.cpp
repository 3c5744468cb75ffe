// What the check of a finished file costs: the file read back through its
// descriptor and its digest compared with the bytes written, on a 1 GiB
// file just written, so in the page cache as after a reception. Each round
// is set between two plain reads of the same file in 64 KiB blocks with the
// same digest (the fastest honest way to the same answer), and given as a
// ratio to them; then, for scale, what a plain read with a SHA-256 costs,
// as the check did before. Wall and processor time both, as the machine may
// be shared.
#include "ContentDigest.h"
#include "DestinationFile.h"
#include "FileEndCalls.h"
#include "Sha256.h"
#include "TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t FileSize = size_t{1} << 30;
constexpr size_t RunSize = 64 * 1024;
constexpr int Rounds = 5;

struct Cost {
    double wall = 0;
    double processor = 0;
};

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Cost Measure(const std::function<void()>& work)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
            ProcessorSeconds() - processorStart};
}

int NoFlush(int)
{
    return 0;
}

// Writes the file as a reception does, then times its check alone: the
// flush to the disk is left out, being the same with or without the check.
Cost CheckOnce(const std::string& path, const std::vector<unsigned char>& run)
{
    DestinationFile file(FileEndCalls{NoFlush, ::close});
    if (!file.Create(path))
        std::perror("create");
    for (size_t done = 0; done < FileSize; done += run.size())
        file.Write(run.data(), run.size());
    bool checked = false;
    const Cost cost = Measure([&] { checked = file.Finish(); });
    if (!checked)
        std::fprintf(stderr, "the check failed\n");
    return cost;
}

Cost PlainRead(const std::string& path)
{
    return Measure([&] {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<unsigned char> block(RunSize);
        ContentDigest digest;
        ssize_t got;
        while ((got = read(file, block.data(), block.size())) > 0)
            digest.Add(block.data(), static_cast<size_t>(got));
        if (file < 0 || got < 0)
            std::perror("read");
        close(file);
    });
}

Cost PlainSha256Read(const std::string& path)
{
    return Measure([&] {
        if (!FileSha256(path))
            std::perror("read");
    });
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    TempFolder folder;
    const std::string path = folder.Path("received.bin");
    std::vector<unsigned char> run(RunSize);
    for (size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<unsigned char>(i * 131 + 7);

    std::vector<double> wall, processor, wallRatio, processorRatio;
    std::printf("round  check wall s  check cpu s  plain wall s  plain cpu s  ratio wall  ratio cpu\n");
    // A first file for the first round's plain read to find.
    CheckOnce(path, run);
    for (int round = 1; round <= Rounds; ++round) {
        const Cost before = PlainRead(path);
        const Cost check = CheckOnce(path, run);
        const Cost after = PlainRead(path);
        const Cost plain{(before.wall + after.wall) / 2, (before.processor + after.processor) / 2};
        wall.push_back(check.wall);
        processor.push_back(check.processor);
        wallRatio.push_back(check.wall / plain.wall);
        processorRatio.push_back(check.processor / plain.processor);
        std::printf("%5d  %12.3f  %11.3f  %12.3f  %11.3f  %10.2f  %9.2f\n", round, check.wall, check.processor,
                    plain.wall, plain.processor, wallRatio.back(), processorRatio.back());
    }
    std::printf("median %11.3f  %11.3f  %37.2f  %9.2f\n", Median(wall), Median(processor), Median(wallRatio),
                Median(processorRatio));
    std::vector<double> shaWall, shaProcessor;
    for (int round = 1; round <= Rounds; ++round) {
        const Cost sha = PlainSha256Read(path);
        shaWall.push_back(sha.wall);
        shaProcessor.push_back(sha.processor);
    }
    std::printf("for scale, a plain read with SHA-256, median of %d: wall %.3f s, processor %.3f s\n", Rounds,
                Median(shaWall), Median(shaProcessor));
    return 0;
}
