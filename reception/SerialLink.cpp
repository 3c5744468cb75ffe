#include "SerialLink.h"

#include "DescriptorIo.h"
#include "FileHolders.h"
#include "PortName.h"
#include "ReceptionSettings.h"
#include "ThreadClock.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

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
    if (SwitchesRtsOff(interfaceName))
        line.c_cflag &= ~CRTSCTS;
    else
        line.c_cflag |= CRTSCTS;
    // The port is non-blocking, so no read waits; with VMIN 1 a read of an
    // empty queue fails with EAGAIN, and one that returns nothing means the
    // line has hung up.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    cfsetispeed(&line, *speed);
    cfsetospeed(&line, *speed);
    return line;
}

bool SettingsTook(const termios& wanted, const termios& actual)
{
    constexpr tcflag_t RawLocal = ICANON | ECHO | ISIG | IEXTEN;
    constexpr tcflag_t RawInput = ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP;
    return cfgetispeed(&actual) == cfgetispeed(&wanted)
        && cfgetospeed(&actual) == cfgetospeed(&wanted)
        && (actual.c_cflag & CRTSCTS) == (wanted.c_cflag & CRTSCTS)
        && (actual.c_lflag & RawLocal) == (wanted.c_lflag & RawLocal)
        && (actual.c_iflag & RawInput) == (wanted.c_iflag & RawInput)
        && (actual.c_oflag & OPOST) == (wanted.c_oflag & OPOST)
        && actual.c_cc[VMIN] == wanted.c_cc[VMIN] && actual.c_cc[VTIME] == wanted.c_cc[VTIME];
}

CSerialLink::~CSerialLink()
{
    Close();
}

bool CSerialLink::Open(const std::string& portName, uint32_t baudRate,
                       const std::string& interfaceName, PortUse use)
{
    Close();
    gone = false;
    openFailure = {RouteOf(portName), PortOpenStep::Opening, 0};
    if (openFailure.route.error != 0) {
        errno = openFailure.route.error;
        return Failed(PortOpenStep::Opening);
    }
    handle.Reset(open(openFailure.route.openedPath.c_str(),
                      O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!handle.IsOpen())
        return Failed(PortOpenStep::Opening);
    // flock binds root too, who is free to open a TIOCEXCL port.
    if (flock(handle.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        Failed(PortOpenStep::Opening);
        Close();
        errno = reason;
        return false;
    }
    // Exclusivity outlives our descriptor while another one holds the port,
    // so Close gives back only what Open took.
    int alreadyExclusive = 0;
    ioctl(handle.Get(), TIOCGEXCL, &alreadyExclusive);
    madeExclusive = !alreadyExclusive && ioctl(handle.Get(), TIOCEXCL) == 0;
    // A program that simply opened the port, as terminal programs do, takes
    // neither lock; it would take bytes from a reception. Looked for on a
    // terminal only: /dev/null, which everybody holds, is no port anyway.
    // Opens are watched from before the look, so that none between the two
    // goes unseen.
    if (use == PortUse::Receive)
        opens.Begin(handle.Get());
    if (use == PortUse::Receive && isatty(handle.Get()) && !NoOtherHolders()) {
        errno = EBUSY;
        Failed(PortOpenStep::Opening);
        Close();
        return false;
    }
    return Configure(baudRate, interfaceName);
}

bool CSerialLink::NoOtherHolders()
{
    const std::chrono::nanoseconds before = ThreadProcessorTime();
    const bool none = OtherHolders(handle.Get()).empty();
    holdersLookTime = ThreadProcessorTime() - before;
    return none;
}

bool CSerialLink::Configure(uint32_t baudRate, const std::string& interfaceName)
{
    if (tcgetattr(handle.Get(), &dcb) != 0)
        return Failed(PortOpenStep::Configuring);
    found = dcb;
    const std::optional<termios> line = ConfigureLine(*found, baudRate, interfaceName);
    if (!line)
        errno = EINVAL;
    // tcsetattr succeeds as soon as any one part of a change took, and fails
    // having taken some: either way a failure puts every setting back.
    const bool took = line && tcsetattr(handle.Get(), TCSANOW, &*line) == 0
        && tcgetattr(handle.Get(), &dcb) == 0 && SettingsTook(*line, dcb);
    if (!took) {
        const int reason = errno != 0 ? errno : EINVAL;
        PutFoundSettingsBack();
        errno = reason;
        return Failed(PortOpenStep::Configuring);
    }
    if (SwitchesRtsOff(interfaceName)) {
        // A pseudo-terminal has no modem lines, so dropping RTS fails there.
        const int rts = TIOCM_RTS;
        ioctl(handle.Get(), TIOCMBIC, &rts);
    }
    return true;
}

bool CSerialLink::Failed(PortOpenStep step)
{
    openFailure.step = step;
    openFailure.error = errno;
    return false;
}

size_t CSerialLink::ReadWaiting(unsigned char* buffer, size_t count)
{
    if (!handle.IsOpen())
        return 0;
    const ssize_t got = ReadSome(handle.Get(), buffer, count);
    if (got > 0)
        return static_cast<size_t>(got);
    // End of file, or an error other than an empty queue: the device is gone.
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
        gone = true;
    return 0;
}

void CSerialLink::PutFoundSettingsBack()
{
    // Without waiting for output to drain: a line held by flow control
    // would keep the close waiting for ever.
    if (found && tcsetattr(handle.Get(), TCSANOW, &*found) == 0)
        dcb = *found;
}

void CSerialLink::Close()
{
    if (handle.IsOpen()) {
        PutFoundSettingsBack();
        if (madeExclusive)
            ioctl(handle.Get(), TIOCNXCL);
    }
    found.reset();
    opens.End();
    handle.Reset();
    madeExclusive = false;
}

bool WaitUntilSent(int descriptor)
{
    return tcdrain(descriptor) == 0;
}

int BytesUnsent(int descriptor)
{
    int unsent = 0;
    return ioctl(descriptor, TIOCOUTQ, &unsent) == 0 ? unsent : -1;
}
