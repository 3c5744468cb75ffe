#include "VirtualLine.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

// The slave's path, its line made raw; empty with errno set on failure.
std::string PrepareSlave(int slave)
{
    char path[128];
    const int nameError = ttyname_r(slave, path, sizeof path);
    if (nameError != 0) {
        errno = nameError;
        return {};
    }
    termios raw;
    if (tcgetattr(slave, &raw) != 0)
        return {};
    cfmakeraw(&raw);
    if (tcsetattr(slave, TCSANOW, &raw) != 0)
        return {};
    return path;
}

} // namespace

bool OpenVirtualLine(VirtualLine& line)
{
    int masterEnd = -1;
    int slaveEnd = -1;
    if (openpty(&masterEnd, &slaveEnd, nullptr, nullptr, nullptr) != 0)
        return false;
    FileDescriptor master(masterEnd);
    const FileDescriptor slave(slaveEnd);
    const std::string slavePath = PrepareSlave(slave.Get());
    if (slavePath.empty() || fcntl(master.Get(), F_SETFL, fcntl(master.Get(), F_GETFL) | O_NONBLOCK) != 0
        || fcntl(master.Get(), F_SETFD, FD_CLOEXEC) != 0)
        return false;
    line.master = std::move(master);
    line.slavePath = slavePath;
    return true;
}

int64_t TakeUnreadBytes(const std::string& slavePath)
{
    const int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0)
        return -1;
    int64_t unread = 0;
    // Raw, so that no byte waits for a line end or is taken as a signal.
    termios raw;
    if (tcgetattr(slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
    }
    // The kernel moves what the pseudo-terminal still holds into the slave's
    // queue only as the queue empties, so a quiet moment ends the count, not
    // the first empty read.
    constexpr int QuietMs = 200;
    char buffer[4096];
    pollfd line{slave, POLLIN, 0};
    while (poll(&line, 1, QuietMs) > 0 && (line.revents & POLLIN)) {
        const ssize_t got = read(slave, buffer, sizeof buffer);
        if (got > 0)
            unread += got;
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    close(slave);
    return unread;
}
