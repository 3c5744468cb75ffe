#pragma once

// What the benchmarks share: the transfer, a pseudo-terminal line with a
// fast sender, the plain-copy limit and the clocks.

#include "LineSender.h"
#include "PtyPair.h"
#include "ReceptionResult.h"
#include "TestBytes.h"
#include "TestFramer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

constexpr size_t DataSize = 64u << 20;
constexpr size_t CopyBufferSize = 64u << 10;
constexpr int Runs = 3;
// Throughput rounds, each against the plain copies run just before and just
// after it: every one is to reach the target, not only their median.
constexpr int ThroughputRounds = 5;
constexpr double MiB = 1024.0 * 1024.0;

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time, user and system, of the process or of the calling thread.
inline double ProcessorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The resident memory of this process now, and at its peak since the
// last ResetPeakMemory, in MiB.
inline double StatusMiB(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kib = 0;
    const size_t length = std::strlen(field);
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0)
            kib = std::atof(line + length);
    if (status)
        std::fclose(status);
    return kib / 1024;
}
inline double ResidentMiB() { return StatusMiB("VmRSS:"); }
inline double PeakResidentMiB() { return StatusMiB("VmHWM:"); }
inline void ResetPeakMemory()
{
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (refs) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline std::vector<unsigned char> Release18Transfer(size_t dataSize = DataSize)
{
    return Framed18(PatternBytes(dataSize));
}

// As a real line brings them: `bytesPerSecond`, in chunks of `chunkBytes`,
// or, when 0, in whatever a millisecond brings.
inline void SendPaced(PtyPair& line, const std::vector<unsigned char>& bytes, double bytesPerSecond,
                      size_t chunkBytes)
{
    // Named, so that a profile tells the sender from the receiver.
    pthread_setname_np(pthread_self(), "line-sender");
    const std::atomic<bool> never = false;
    const std::chrono::duration<double> period(chunkBytes ? chunkBytes / bytesPerSecond : 0.001);
    const Clock::time_point start = Clock::now();
    size_t sent = 0;
    for (uint64_t tick = 1; sent < bytes.size(); ++tick) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period * tick));
        const double due = chunkBytes ? double(tick * chunkBytes) : bytesPerSecond * (period * tick).count();
        const size_t until = std::min(bytes.size(), static_cast<size_t>(due));
        if (until > sent && line.Send(bytes.data() + sent, until - sent, never) != until - sent)
            throw std::runtime_error("write to the line failed");
        sent = std::max(sent, until);
    }
}

// Where a benchmark's files go: in memory (/dev/shm where there is one), so
// that the disk's write-back does not blur the comparison.
inline std::string MemoryFolderBase()
{
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory) ? memory.string()
                                                 : std::filesystem::temp_directory_path().string();
}

// The far end of a line writing `transfer` as fast as the line takes it,
// the copy made before any clock starts.
inline SendingPlan AsFastAsPossible(const std::vector<unsigned char>& transfer)
{
    SendingPlan plan;
    plan.bytes = transfer;
    return plan;
}

inline void ExpectFinished(const std::string& ending)
{
    if (ending != "Termine")
        throw std::runtime_error("reception ended with \"" + ending + "\"");
}

inline void ExpectEnding(const ReceptionResult& result, ReceptionEnding expected)
{
    if (result.ending != expected)
        throw std::runtime_error("reception ended as " + std::to_string(static_cast<int>(result.ending)));
}

inline void ExpectSize(const std::string& path, uintmax_t size, const char* what)
{
    if (std::filesystem::file_size(path) != size)
        throw std::runtime_error(std::string(what) + ": the file does not hold the data");
}

struct Throughput {
    double mibPerSecond;
    // The receiver's processor time per MiB, which load on the machine
    // disturbs less than the wall time.
    double processorMsPerMiB;
};

inline Throughput Measured(double seconds, double processorSeconds, size_t size = DataSize)
{
    return {size / MiB / seconds, processorSeconds * 1000 / (size / MiB)};
}

// The plainest and fastest receiver there is, in a process of its own as
// a real one would be: blocking reads from the line gathered into full
// 64 KiB blocks, each written to the file in one call, the file flushed to
// its disk at the end as the receivers do. Once its port and file are open,
// it writes its processor time so far to `ready` (when not -1), which tells
// the caller so. Only calls that are safe after fork() in a threaded process.
[[noreturn]] inline void PlainCopyProcess(const char* portPath, const char* destination, size_t total,
                                          int ready)
{
    const int port = open(portPath, O_RDONLY | O_NOCTTY);
    const int file = open(destination, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (ready >= 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        if (write(ready, &usage, sizeof usage) != static_cast<ssize_t>(sizeof usage))
            _exit(1);
        close(ready);
    }
    static unsigned char block[CopyBufferSize];
    size_t copied = 0;
    while (port >= 0 && file >= 0 && copied < total) {
        const size_t wanted = total - copied < sizeof block ? total - copied : sizeof block;
        size_t filled = 0;
        while (filled < wanted) {
            const ssize_t got = read(port, block + filled, wanted - filled);
            if (got <= 0)
                _exit(1);
            filled += static_cast<size_t>(got);
        }
        if (write(file, block, filled) != static_cast<ssize_t>(filled))
            _exit(1);
        copied += filled;
    }
    _exit(copied == total && fdatasync(file) == 0 ? 0 : 1);
}

inline double ProcessorSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// How a flood is sent: steadily, or pausing `pause` after every `pauseEvery`
// bytes, as a sender that stops to read its disk does.
struct Flood {
    const char* name;
    size_t pauseEvery = 0;
    std::chrono::milliseconds pause{0};
};

inline const Flood SteadyFlood{"steady flood"};
inline const Flood PausingFlood{"flood pausing 0.2 s every 8 MiB", 8u << 20, std::chrono::milliseconds(200)};

// Sends `transfer` as `flood` says.
inline void SendFlood(PtyPair& line, const std::vector<unsigned char>& transfer, const Flood& flood)
{
    pthread_setname_np(pthread_self(), "line-sender");
    const std::atomic<bool> never = false;
    const size_t step = flood.pauseEvery ? flood.pauseEvery : transfer.size();
    for (size_t sent = 0; sent < transfer.size();) {
        const size_t count = std::min(step, transfer.size() - sent);
        if (line.Send(transfer.data() + sent, count, never) != count)
            throw std::runtime_error("write to the line failed");
        sent += count;
        if (flood.pauseEvery && sent < transfer.size())
            std::this_thread::sleep_for(flood.pause);
    }
}

// The same from a thread of its own.
inline std::thread StartFlood(PtyPair& line, const std::vector<unsigned char>& transfer, const Flood& flood)
{
    return std::thread([&line, &transfer, flood] { SendFlood(line, transfer, flood); });
}

// When the plain copy's clock starts: before it is forked, as a receiver
// that opens its own port and file is timed; or once it has opened them and
// the sender starts, as a window that opened them before its sender came.
enum class CopyClock { FromFork, FromSenderStart };

inline Throughput PlainCopy(const std::vector<unsigned char>& transfer, const std::string& destination,
                            const Flood& flood = SteadyFlood, CopyClock clock = CopyClock::FromFork)
{
    PtyPair line;
    int ready[2] = {-1, -1};
    if (clock == CopyClock::FromSenderStart && pipe(ready) != 0)
        throw std::runtime_error("plain copy: pipe failed");
    Clock::time_point start = Clock::now();
    const pid_t copier = fork();
    if (copier < 0)
        throw std::runtime_error("plain copy: fork failed");
    if (copier == 0)
        PlainCopyProcess(line.SlavePath().c_str(), destination.c_str(), transfer.size(), ready[1]);
    rusage atReady{};
    if (clock == CopyClock::FromSenderStart) {
        close(ready[1]);
        const bool told = read(ready[0], &atReady, sizeof atReady) == static_cast<ssize_t>(sizeof atReady);
        close(ready[0]);
        if (!told)
            throw std::runtime_error("plain copy: no word from the copier");
        start = Clock::now();
    }
    std::thread sender = StartFlood(line, transfer, flood);
    int status = 0;
    rusage usage{};
    wait4(copier, &status, 0, &usage);
    const double seconds = SecondsSince(start);
    sender.join();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("plain copy failed");
    ExpectSize(destination, transfer.size(), "plain copy");
    return Measured(seconds, ProcessorSeconds(usage) - ProcessorSeconds(atReady), transfer.size());
}
