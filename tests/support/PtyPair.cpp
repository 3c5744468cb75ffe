#include "PtyPair.h"

#include "DescriptorIo.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int RecheckMilliseconds = 10;

// Reads what the descriptor has, waiting for `atLeast` bytes as long as the
// line does not stay quiet for a second.
std::vector<unsigned char> ReadAvailable(int descriptor, size_t atLeast)
{
    constexpr int QuietMilliseconds = 1000;
    std::vector<unsigned char> bytes;
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    unsigned char buffer[4096];
    for (;;) {
        const ssize_t got = ReadSome(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            bytes.insert(bytes.end(), buffer, buffer + got);
            continue;
        }
        const bool mayStillCome = got < 0 && errno == EAGAIN && bytes.size() < atLeast;
        pollfd line{descriptor, POLLIN, 0};
        if (!mayStillCome || poll(&line, 1, QuietMilliseconds) <= 0)
            break;
    }
    fcntl(descriptor, F_SETFL, flags);
    return bytes;
}

} // namespace

PtyPair::PtyPair(ReceiverSide side)
{
    int masterEnd = -1;
    int slaveEnd = -1;
    char name[256];
    if (openpty(&masterEnd, &slaveEnd, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    master.Reset(masterEnd);
    slave.Reset(slaveEnd);
    slavePath = name;
    // The master transforms nothing from the start. Non-blocking, so that a
    // receiver that stopped reading never blocks a test. Neither end goes to
    // a program a test starts: its copy would keep the line from hanging up.
    fcntl(Master(), F_SETFL, fcntl(Master(), F_GETFL) | O_NONBLOCK);
    fcntl(Master(), F_SETFD, FD_CLOEXEC);
    fcntl(Slave(), F_SETFD, FD_CLOEXEC);
    if (side == ReceiverSide::Raw)
        MakeReceiverRaw();
}

bool PtyPair::Send(const std::vector<unsigned char>& bytes)
{
    const std::atomic<bool> never = false;
    if (Send(bytes.data(), bytes.size(), never) != bytes.size())
        throw std::runtime_error("write to the pseudo-terminal failed");
    return true;
}

size_t PtyPair::Send(const unsigned char* bytes, size_t count, const std::atomic<bool>& giveUp)
{
    return WriteAll(Master(), bytes, count, [&] {
        pollfd line{Master(), POLLOUT, 0};
        poll(&line, 1, RecheckMilliseconds);
        return !giveUp;
    });
}

void PtyPair::HangUp()
{
    CollectEcho();
    master.Reset();
}

void PtyPair::CollectEcho()
{
    if (!master.IsOpen())
        return;
    const std::vector<unsigned char> arrived = ReadAvailable(Master(), 0);
    const std::lock_guard<std::mutex> hold(echoLock);
    echoed.insert(echoed.end(), arrived.begin(), arrived.end());
}

void PtyPair::ReleaseReceiverSide()
{
    slave.Reset();
}

std::vector<unsigned char> PtyPair::EchoedBack()
{
    CollectEcho();
    const std::lock_guard<std::mutex> hold(echoLock);
    return echoed;
}

std::vector<unsigned char> PtyPair::UnreadAtReceiver(size_t atLeast)
{
    return ReadAvailable(Slave(), atLeast);
}

termios PtyPair::ReceiverSettings() const
{
    termios settings{};
    tcgetattr(Slave(), &settings);
    return settings;
}

void PtyPair::MakeReceiverRaw()
{
    termios raw = ReceiverSettings();
    cfmakeraw(&raw);
    tcsetattr(Slave(), TCSANOW, &raw);
}
