#pragma once

// What both benchmarks share: the transfer, a pseudo-terminal line with a
// fast sender, the plain-copy limit and the clocks.

#include "FileDescriptor.h"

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
    // The receiving thread's processor time per MiB, which load on the
    // machine disturbs less than the wall time.
    double processorMsPerMiB;
};

inline Throughput Measured(double seconds, double processorSeconds)
{
    return {DataSize / MiB / seconds, processorSeconds * 1000 / (DataSize / MiB)};
}

inline void CopyFromLine(int port, int file, size_t total)
{
    std::vector<unsigned char> buffer(CopyBufferSize);
    size_t copied = 0;
    while (copied < total) {
        pollfd input{port, POLLIN, 0};
        poll(&input, 1, -1);
        const ssize_t got = read(port, buffer.data(), std::min(buffer.size(), total - copied));
        if (got < 0 && errno == EAGAIN)
            continue;
        if (got <= 0 || write(file, buffer.data(), static_cast<size_t>(got)) != got)
            throw std::runtime_error("plain copy failed");
        copied += static_cast<size_t>(got);
    }
}

inline Throughput PlainCopy(const std::vector<unsigned char>& transfer, const std::string& destination)
{
    Line line;
    const FileDescriptor port(open(line.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const FileDescriptor file(open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (port.Get() < 0 || file.Get() < 0)
        throw std::runtime_error("plain copy: cannot open the line or the file");
    const double processorBefore = ProcessorSeconds(RUSAGE_THREAD);
    const Clock::time_point start = Clock::now();
    std::thread sender([&] { line.Send(transfer); });
    CopyFromLine(port.Get(), file.Get(), transfer.size());
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_THREAD) - processorBefore;
    sender.join();
    ExpectSize(destination, transfer.size(), "plain copy");
    return Measured(seconds, processor);
}

