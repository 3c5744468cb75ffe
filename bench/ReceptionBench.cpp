// How a reception compares with the plainest copy from the same line, and
// what an idle wait for a sender costs the processor.
//
// A 64 MiB release-1.8 transfer crosses a pseudo-terminal, written as fast as
// possible from a second thread: once received by RunReception, once copied
// to a file by a read/write loop with a 64 KiB buffer. The files live in
// memory (/dev/shm where there is one), so that the disk's write-back does
// not blur the comparison. Then a reception waits two seconds for a sender
// that never sends, until a timer stands in for the user's Stop. Each
// figure is the median of three runs.

#include "ReceptionHost.h"
#include "RunReception.h"
#include "SerialLink.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t DataSize = 64u << 20;
constexpr size_t CopyBufferSize = 64u << 10;
constexpr int Runs = 3;
constexpr double MiB = 1024.0 * 1024.0;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time, user and system, of the process or of the calling thread.
double ProcessorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<unsigned char> Release18Transfer()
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

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    int Get() const { return descriptor; }

private:
    int descriptor;
};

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

// The least a window does: nothing to show, nothing to drain, a wait that
// sleeps in poll() until the port or the one "window event" wakes it: a
// timer standing for the user's Stop.
class BenchHost : public ReceptionHost {
public:
    BenchHost(std::string portPath, std::string destination)
        : portPath(std::move(portPath)), destination(std::move(destination)),
          stopTimer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
    {
    }

    void StopAfter(std::chrono::seconds delay)
    {
        itimerspec when{};
        when.it_value.tv_sec = delay.count();
        timerfd_settime(stopTimer.Get(), 0, &when, nullptr);
    }

    int SpeedSelection() const override { return 0; }
    int InterfaceSelection() const override { return 1; }
    int VariantSelection() const override { return 0; }
    std::string PortText() const override { return portPath; }
    std::string PathText() const override { return destination; }
    void SetDestinationPath(const std::string&) override {}
    int32_t ByteCount() const override { return 0; }
    uint32_t LineSpeed(int) const override { return 115200; }

    void SetStatusText(const std::string& text) override { status = text; }
    void SetByteCountText(const std::string&) override {}
    void SetProgressRange(uint32_t) override {}
    void SetProgressPosition(uint32_t) override {}

    void DrainMessages() override {}
    void WaitForInputOrEvent() override
    {
        std::array<pollfd, 2> sources{{{link.handle, POLLIN, 0}, {stopTimer.Get(), POLLIN, 0}}};
        poll(sources.data(), sources.size(), -1);
        if (sources[1].revents & POLLIN)
            running = false;
    }
    bool Running() const override { return running; }
    void ResetControls() override
    {
        running = false;
        link.Close();
    }
    CSerialLink& Link() override { return link; }
    void ShowFileError(const std::string& message) override { status = message; }

    std::string status;

private:
    std::string portPath;
    std::string destination;
    Descriptor stopTimer;
    CSerialLink link;
    bool running = true;
};

std::string TempFolder()
{
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tavinel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void ExpectSize(const std::string& path, uintmax_t size, const char* what)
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

Throughput Measured(double seconds, double processorSeconds)
{
    return {DataSize / MiB / seconds, processorSeconds * 1000 / (DataSize / MiB)};
}

Throughput Reception(const std::vector<unsigned char>& transfer, const std::string& destination)
{
    Line line;
    BenchHost host(line.Path(), destination);
    const double processorBefore = ProcessorSeconds(RUSAGE_THREAD);
    const Clock::time_point start = Clock::now();
    std::thread sender([&] { line.Send(transfer); });
    RunReception(host);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_THREAD) - processorBefore;
    sender.join();
    if (host.status != "Termine")
        throw std::runtime_error("reception ended with \"" + host.status + "\"");
    ExpectSize(destination, DataSize, "reception");
    return Measured(seconds, processor);
}

void CopyFromLine(int port, int file, size_t total)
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

Throughput PlainCopy(const std::vector<unsigned char>& transfer, const std::string& destination)
{
    Line line;
    const Descriptor port(open(line.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const Descriptor file(open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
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

// The share of the wait's wall time that the process spent on a processor.
double IdleWaitProcessorShare(const std::string& destination)
{
    Line line;
    BenchHost host(line.Path(), destination);
    host.StopAfter(std::chrono::seconds(2));
    const double processorBefore = ProcessorSeconds(RUSAGE_SELF);
    const Clock::time_point start = Clock::now();
    RunReception(host);
    const double seconds = SecondsSince(start);
    const double processor = ProcessorSeconds(RUSAGE_SELF) - processorBefore;
    if (host.status != "Termine")
        throw std::runtime_error("idle reception ended with \"" + host.status + "\"");
    return processor / seconds;
}

} // namespace

int main()
{
    const std::string folder = TempFolder();
    const std::string destination = folder + "/received.bin";
    const std::vector<unsigned char> transfer = Release18Transfer();

    std::vector<double> reception;
    std::vector<double> receptionProcessor;
    std::vector<double> plain;
    std::vector<double> plainProcessor;
    std::vector<double> idle;
    for (int run = 1; run <= Runs; ++run) {
        const Throughput received = Reception(transfer, destination);
        const Throughput copied = PlainCopy(transfer, destination);
        reception.push_back(received.mibPerSecond);
        receptionProcessor.push_back(received.processorMsPerMiB);
        plain.push_back(copied.mibPerSecond);
        plainProcessor.push_back(copied.processorMsPerMiB);
        std::printf("run %d: reception %.1f MiB/s (%.2f ms of processor per MiB), "
                    "plain copy %.1f MiB/s (%.2f ms per MiB)\n",
                    run, received.mibPerSecond, received.processorMsPerMiB, copied.mibPerSecond,
                    copied.processorMsPerMiB);
    }
    for (int run = 1; run <= Runs; ++run) {
        idle.push_back(IdleWaitProcessorShare(destination));
        std::printf("run %d: idle wait used %.3f%% of its time on a processor\n", run,
                    idle.back() * 100);
    }
    std::filesystem::remove_all(folder);

    const double receptionMedian = Median(reception);
    const double plainMedian = Median(plain);
    std::printf("reception, median of %d:  %.1f MiB/s, %.2f ms of processor per MiB\n", Runs,
                receptionMedian, Median(receptionProcessor));
    std::printf("plain copy, median of %d: %.1f MiB/s, %.2f ms of processor per MiB\n", Runs,
                plainMedian, Median(plainProcessor));
    std::printf("ratio: %.2f (target >= 0.80)\n", receptionMedian / plainMedian);
    std::printf("idle wait for a sender, median of %d: %.3f%% of the wait on a processor "
                "(target <= 1%%)\n",
                Runs, Median(idle) * 100);
    return 0;
}
