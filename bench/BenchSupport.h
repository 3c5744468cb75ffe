#pragma once

// What the benchmarks share: the transfer, a pseudo-terminal line with a
// fast sender, the plain-copy limit and the clocks.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

constexpr size_t DataSize = 64u << 20;
constexpr size_t CopyBufferSize = 64u << 10;
constexpr int Runs = 3;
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

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline std::vector<unsigned char> Release18Transfer()
{
    std::vector<unsigned char> bytes(5 + DataSize);
    bytes[0] = 0xA5;
    for (int shift = 0; shift < 4; ++shift)
        bytes[1 + shift] = static_cast<unsigned char>(DataSize >> (8 * shift));
    uint32_t state = 1;
    for (size_t i = 5; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

// A serial line stand-in. The receiver's side is raw from the start, so the
// sender may write before anyone opens it.
class Line {
public:
    Line()
    {
        int slave = -1;
        char name[256];
        if (openpty(&masterDescriptor, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        termios raw;
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        close(slave);
        path = name;
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line() { close(masterDescriptor); }

    const std::string& Path() const { return path; }

    void Send(const std::vector<unsigned char>& bytes) const
    {
        // Named, so that a profile tells the sender from the receiver.
        pthread_setname_np(pthread_self(), "line-sender");
        size_t sent = 0;
        while (sent < bytes.size()) {
            const size_t chunk = std::min(CopyBufferSize, bytes.size() - sent);
            const ssize_t written = write(masterDescriptor, bytes.data() + sent, chunk);
            if (written < 0)
                throw std::runtime_error("write to the line failed");
            sent += static_cast<size_t>(written);
        }
    }

    // As a real line brings them: `bytesPerSecond`, in chunks of
    // `chunkBytes`, or, when 0, in whatever a millisecond brings.
    void SendPaced(const std::vector<unsigned char>& bytes, double bytesPerSecond,
                   size_t chunkBytes) const
    {
        pthread_setname_np(pthread_self(), "line-sender");
        const std::chrono::duration<double> period(chunkBytes ? chunkBytes / bytesPerSecond : 0.001);
        const Clock::time_point start = Clock::now();
        size_t sent = 0;
        for (uint64_t tick = 1; sent < bytes.size(); ++tick) {
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(period * tick));
            const double due = chunkBytes ? double(tick * chunkBytes)
                                          : bytesPerSecond * (period * tick).count();
            const size_t until = std::min(bytes.size(), static_cast<size_t>(due));
            for (size_t at = sent; at < until;) {
                const ssize_t written = write(masterDescriptor, bytes.data() + at, until - at);
                if (written < 0)
                    throw std::runtime_error("write to the line failed");
                at += static_cast<size_t>(written);
            }
            sent = std::max(sent, until);
        }
    }

private:
    int masterDescriptor = -1;
    std::string path;
};

inline std::string TempFolder()
{
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tavinel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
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

inline Throughput Measured(double seconds, double processorSeconds)
{
    return {DataSize / MiB / seconds, processorSeconds * 1000 / (DataSize / MiB)};
}

// The plainest receiver there is, in a process of its own as a real one
// would be: blocking 64 KiB reads from the line, each written straight to
// the file. Only calls that are safe after fork() in a threaded process.
[[noreturn]] inline void PlainCopyProcess(const char* portPath, const char* destination, size_t total)
{
    const int port = open(portPath, O_RDONLY | O_NOCTTY);
    const int file = open(destination, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    static unsigned char buffer[CopyBufferSize];
    size_t copied = 0;
    while (port >= 0 && file >= 0 && copied < total) {
        const size_t wanted = total - copied < sizeof buffer ? total - copied : sizeof buffer;
        const ssize_t got = read(port, buffer, wanted);
        if (got <= 0 || write(file, buffer, static_cast<size_t>(got)) != got)
            _exit(1);
        copied += static_cast<size_t>(got);
    }
    _exit(copied == total ? 0 : 1);
}

inline double ProcessorSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline Throughput PlainCopy(const std::vector<unsigned char>& transfer, const std::string& destination)
{
    Line line;
    const Clock::time_point start = Clock::now();
    const pid_t copier = fork();
    if (copier < 0)
        throw std::runtime_error("plain copy: fork failed");
    if (copier == 0)
        PlainCopyProcess(line.Path().c_str(), destination.c_str(), transfer.size());
    std::thread sender([&] { line.Send(transfer); });
    int status = 0;
    rusage usage{};
    wait4(copier, &status, 0, &usage);
    const double seconds = SecondsSince(start);
    sender.join();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("plain copy failed");
    ExpectSize(destination, transfer.size(), "plain copy");
    return Measured(seconds, ProcessorSeconds(usage));
}

