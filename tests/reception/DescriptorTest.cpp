/*
 * Checks, with real pipes, devices and signals, that descriptors are closed when their owner lets
 * go and that whole-buffer reads and writes report how far they got. The ownership tests ask the
 * kernel which numbers are open instead of relying on the owner's word. Most write tests offer a
 * pipe 1 MiB, far more than it holds by default, so writing must stall; a callback or a second
 * thread then makes room. Comparing the received bytes with the sent pattern shows losses and
 * repeats alike.
 */
#include "DescriptorIo.h"
#include "DestinationFile.h"
#include "FileDescriptor.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"
#include "SerialLink.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

bool IsOpen(int descriptor)
{
    return fcntl(descriptor, F_GETFD) != -1;
}

size_t OpenDescriptorCount()
{
    // The iterator's own descriptor on the folder is counted too, so only the difference between
    // two counts means anything.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// Both ends of a pipe, each with one owner.
struct Pipe {
    explicit Pipe(int flags = 0)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | flags) == 0) {
            reader.Reset(ends[0]);
            writer.Reset(ends[1]);
        }
    }
    FileDescriptor reader;
    FileDescriptor writer;
};

TEST(FileDescriptor, ClosesWhatItHoldsOnceAndOnlyThat)
{
    Pipe pipe;
    const int first = pipe.reader.Get();
    const int second = pipe.writer.Get();
    {
        FileDescriptor owner(pipe.reader.Release());
        FileDescriptor moved(std::move(owner));
        EXPECT_FALSE(owner.IsOpen());
        EXPECT_EQ(moved.Get(), first);
        // Assigning over an open owner must close the old number at once, before the scope ends.
        moved = FileDescriptor(pipe.writer.Release());
        EXPECT_FALSE(IsOpen(first)) << "the descriptor given up for another stays open";
        EXPECT_TRUE(IsOpen(second));
    }
    EXPECT_FALSE(IsOpen(second)) << "a destroyed owner leaves its descriptor open";
}

// Opening again while open must give back what the first opening took.
TEST(OpeningTwice, LeaksNoDescriptor)
{
    struct Case {
        const char* name;
        std::function<bool()> open;
    };
    PtyPair line;
    TempPortMap portMap;
    portMap.Point("COM1", line.SlavePath());
    TempFolder folder;
    CSerialLink link;
    DestinationFile file;
    const Case cases[] = {
        {"serial link", [&] { return link.Open("COM1", 9600, "FXI"); }},
        {"destination file", [&] { return file.Create(folder.Path("received.bin")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.open());
        // The first opening may add descriptors, so the baseline is taken after it: 12 here and 13
        // after the second opening would be a leak.
        const size_t openOnce = OpenDescriptorCount();
        ASSERT_TRUE(c.open());
        EXPECT_EQ(OpenDescriptorCount(), openOnce);
    }
}

TEST(WriteAll, WaitsForRoomUntilEveryByteIsOut)
{
    Pipe pipe(O_NONBLOCK);
    const Bytes sent = PatternBytes(1 << 20);
    Bytes received;
    const auto drain = [&] {
        unsigned char buffer[4096];
        ssize_t got;
        // Both ends are non-blocking, so an empty pipe ends this loop; a blocking read would hang,
        // since the writer is this same thread.
        while ((got = ReadSome(pipe.reader.Get(), buffer, sizeof buffer)) > 0)
            received.insert(received.end(), buffer, buffer + got);
        return true;
    };

    EXPECT_EQ(WriteAll(pipe.writer.Get(), sent.data(), sent.size(), drain), sent.size());
    drain();

    EXPECT_EQ(received, sent);
}

TEST(WriteAll, SaysHowFarItGotAndWhy)
{
    struct Case {
        const char* name;
        std::function<FileDescriptor()> open;
        WaitForRoom waitForRoom;
        int error;
    };
    const Pipe pipe(O_NONBLOCK);
    // Each case closes its own duplicate, and the shared pipe stays open. Nothing reads it, so the
    // last case starts with the pipe the previous one filled.
    const auto pipeWriter = [&] { return FileDescriptor(fcntl(pipe.writer.Get(), F_DUPFD_CLOEXEC, 0)); };
    const Case cases[] = {
        {"a full disk", [] { return FileDescriptor(open("/dev/full", O_WRONLY | O_CLOEXEC)); }, {}, ENOSPC},
        {"a pipe that fills, no wait", pipeWriter, {}, EAGAIN},
        {"a full pipe, the wait gives up", pipeWriter, [] { return false; }, EAGAIN},
    };
    const Bytes bytes = PatternBytes(1 << 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileDescriptor descriptor = c.open();
        ASSERT_TRUE(descriptor.IsOpen());
        errno = 0;
        const size_t written = WriteAll(descriptor.Get(), bytes.data(), bytes.size(), c.waitForRoom);
        EXPECT_LT(written, bytes.size());
        EXPECT_EQ(errno, c.error);
    }
}

extern "C" void IgnoreSignal(int) {}

// A signal that interrupts a blocked write neither ends it nor repeats bytes.
TEST(WriteAll, GoesOnAfterASignal)
{
    // The zeroed flags leave out SA_RESTART, so a signal cuts a blocked write short instead of
    // letting the kernel resume it. SIG_IGN would interrupt nothing, hence a handler that does
    // nothing.
    struct sigaction interrupting{};
    interrupting.sa_handler = IgnoreSignal;
    struct sigaction previous{};
    ASSERT_EQ(sigaction(SIGUSR1, &interrupting, &previous), 0);
    Pipe pipe;
    const Bytes sent = PatternBytes(1 << 20);
    Bytes received;
    std::atomic<bool> done = false;
    const pthread_t writer = pthread_self();
    std::thread reader([&] {
        unsigned char buffer[4096];
        while (received.size() < sent.size()) {
            if (!done)
                pthread_kill(writer, SIGUSR1);
            const ssize_t got = ReadSome(pipe.reader.Get(), buffer, sizeof buffer);
            if (got <= 0)
                break;
            received.insert(received.end(), buffer, buffer + got);
        }
    });

    const size_t written = WriteAll(pipe.writer.Get(), sent.data(), sent.size());
    done = true;
    reader.join();
    // Restored only after the join: the reader may have seen done as false and still send one
    // signal, and the default action of SIGUSR1 would end the process.
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_EQ(written, sent.size());
    EXPECT_EQ(received, sent);
}

TEST(ReadAll, StopsAtTheEndOfInputWithNoError)
{
    Pipe pipe;
    const Bytes sent = PatternBytes(3000);
    ASSERT_EQ(WriteAll(pipe.writer.Get(), sent.data(), sent.size()), sent.size());
    // End of input comes only once the writer is closed; otherwise a read for the remaining 2000
    // bytes would block.
    pipe.writer.Reset();
    Bytes buffer(5000);

    // A stale non-zero value, so that the zero expected below has to come from ReadAll.
    errno = EINVAL;
    EXPECT_EQ(ReadAll(pipe.reader.Get(), buffer.data(), buffer.size()), sent.size());

    EXPECT_EQ(errno, 0);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 3000), sent);
}

} // namespace
