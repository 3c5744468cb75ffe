#include "SerialLink.h"

#include "PortName.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

std::optional<speed_t> SpeedConstant(uint32_t baudRate)
{
    switch (baudRate) {
    case 115200: return B115200;
    case 57600: return B57600;
    case 38400: return B38400;
    case 19200: return B19200;
    case 9600: return B9600;
    case 4800: return B4800;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<termios> ConfigureLine(const termios& old, uint32_t baudRate,
                                     const std::string& interfaceName)
{
    const std::optional<speed_t> speed = SpeedConstant(baudRate);
    if (!speed)
        return std::nullopt;

    termios line = old;
    // Raw: a Windows port never transformed a byte, a Linux tty starts cooked.
    // XON/XOFF goes too: Linux turns it on by default, and it would swallow
    // the 0x11 and 0x13 bytes of a binary file and send bytes to the sender.
    line.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL
                      | IUCLC | IXON | IXOFF | IXANY | IMAXBEL | IUTF8);
    line.c_oflag &= ~OPOST;
    line.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT
                      | ECHOKE | ISIG | IEXTEN | TOSTOP | XCASE);
    line.c_cflag |= CREAD | CLOCAL;
    if (interfaceName == "SB 87")
        line.c_cflag &= ~CRTSCTS;
    else
        line.c_cflag |= CRTSCTS;
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    cfsetispeed(&line, *speed);
    cfsetospeed(&line, *speed);
    return line;
}

CSerialLink::~CSerialLink()
{
    Close();
}

bool CSerialLink::Open(const std::string& portName, uint32_t baudRate,
                       const std::string& interfaceName)
{
    gone = false;
    handle = open(ResolvePortName(portName).c_str(),
                  O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    // flock binds root too, who is free to open a TIOCEXCL port.
    if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
        Close();
        return false;
    }
    // Exclusivity outlives our descriptor while another one holds the port,
    // so Close gives back only what Open took.
    int alreadyExclusive = 0;
    ioctl(handle, TIOCGEXCL, &alreadyExclusive);
    madeExclusive = !alreadyExclusive && ioctl(handle, TIOCEXCL) == 0;

    lastResult = tcgetattr(handle, &dcb) == 0;
    if (!lastResult)
        return false;
    const std::optional<termios> line = ConfigureLine(dcb, baudRate, interfaceName);
    lastResult = line && tcsetattr(handle, TCSANOW, &*line) == 0;
    if (!lastResult)
        return false;
    dcb = *line;
    if (interfaceName == "SB 87") {
        // A pseudo-terminal has no modem lines, so dropping RTS fails there.
        const int rts = TIOCM_RTS;
        ioctl(handle, TIOCMBIC, &rts);
    }
    return true;
}

uint32_t CSerialLink::BytesWaiting()
{
    if (handle < 0)
        return 0;
    int count = 0;
    if (ioctl(handle, FIONREAD, &count) != 0) {
        gone = true;
        return 0;
    }
    return static_cast<uint32_t>(std::max(count, 0));
}

bool CSerialLink::HungUp()
{
    pollfd port{handle, POLLIN, 0};
    if (handle >= 0 && poll(&port, 1, 0) > 0 && (port.revents & (POLLHUP | POLLERR | POLLNVAL)))
        gone = true;
    return gone;
}

bool CSerialLink::ReadByte(unsigned char* byte)
{
    lastResult = ReadBytes(byte, 1) == 1;
    return lastResult;
}

size_t CSerialLink::ReadBytes(unsigned char* buffer, size_t count)
{
    if (handle < 0)
        return 0;
    ssize_t got;
    do {
        got = read(handle, buffer, count);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // End of file or an error on a port that reported bytes waiting:
        // the device is gone.
        gone = true;
        return 0;
    }
    return static_cast<size_t>(got);
}

void CSerialLink::Close()
{
    if (handle >= 0) {
        if (madeExclusive)
            ioctl(handle, TIOCNXCL);
        close(handle);
    }
    handle = -1;
    madeExclusive = false;
}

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
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return false;
    const std::string slavePath = PrepareSlave(slave);
    const bool ready = !slavePath.empty()
        && fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) == 0
        && fcntl(master, F_SETFD, FD_CLOEXEC) == 0;
    const int reason = errno;
    close(slave);
    if (!ready) {
        close(master);
        errno = reason;
        return false;
    }
    line.master = master;
    line.slavePath = slavePath;
    return true;
}

bool WaitUntilSent(int descriptor)
{
    return tcdrain(descriptor) == 0;
}
