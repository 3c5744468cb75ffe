#include "SerialLink.h"

#include "DescriptorIo.h"
#include "FileDescriptor.h"
#include "FileHolders.h"
#include "NodeOpenWatch.h"
#include "PortName.h"
#include "TermiosSettings.h"
#include "ThreadClock.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

// Every termios and ioctl call of the program on its port.
struct CSerialLink::Port {
    // Puts the settings back as Open found them, without waiting for output
    // to drain: a line held by flow control would keep the close waiting for
    // ever.
    void PutFoundSettingsBack()
    {
        if (found && tcsetattr(handle.Get(), TCSANOW, &*found) == 0)
            dcb = *found;
    }

    // The port's settings as last read from it.
    termios dcb{};
    // As Open found them, once read.
    std::optional<termios> found;
    FileDescriptor handle;
    bool madeExclusive = false;
    NodeOpenWatch opens;
};

CSerialLink::CSerialLink() : port(std::make_unique<Port>())
{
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
    FileDescriptor& handle = port->handle;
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
    port->madeExclusive = !alreadyExclusive && ioctl(handle.Get(), TIOCEXCL) == 0;
    // A program that simply opened the port, as terminal programs do, takes
    // neither lock; it would take bytes from a reception. Looked for on a
    // terminal only: /dev/null, which everybody holds, is no port anyway.
    // Opens are watched from before the look, so that none between the two
    // goes unseen.
    if (use == PortUse::Receive)
        port->opens.Begin(handle.Get());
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
    const bool none = OtherHolders(port->handle.Get()).empty();
    holdersLookTime = ThreadProcessorTime() - before;
    return none;
}

bool CSerialLink::Configure(uint32_t baudRate, const std::string& interfaceName)
{
    const int descriptor = port->handle.Get();
    if (tcgetattr(descriptor, &port->dcb) != 0)
        return Failed(PortOpenStep::Configuring);
    port->found = port->dcb;
    const std::optional<termios> line = ConfigureLine(*port->found, baudRate, interfaceName);
    if (!line)
        errno = EINVAL;
    // tcsetattr succeeds as soon as any one part of a change took, and fails
    // having taken some: either way a failure puts every setting back.
    const bool took = line && tcsetattr(descriptor, TCSANOW, &*line) == 0
        && tcgetattr(descriptor, &port->dcb) == 0 && SettingsTook(*line, port->dcb);
    if (!took) {
        const int reason = errno != 0 ? errno : EINVAL;
        port->PutFoundSettingsBack();
        errno = reason;
        return Failed(PortOpenStep::Configuring);
    }
    if (SwitchesRtsOff(interfaceName)) {
        // A pseudo-terminal has no modem lines, so dropping RTS fails there.
        const int rts = TIOCM_RTS;
        ioctl(descriptor, TIOCMBIC, &rts);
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
    if (!port->handle.IsOpen())
        return 0;
    const ssize_t got = ReadSome(port->handle.Get(), buffer, count);
    if (got > 0)
        return static_cast<size_t>(got);
    // End of file, or an error other than an empty queue: the device is gone.
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
        gone = true;
    return 0;
}

void CSerialLink::Close()
{
    if (port->handle.IsOpen()) {
        port->PutFoundSettingsBack();
        if (port->madeExclusive)
            ioctl(port->handle.Get(), TIOCNXCL);
    }
    port->found.reset();
    port->opens.End();
    opensFound = OpensFound::Unknown;
    port->handle.Reset();
    port->madeExclusive = false;
}

bool CSerialLink::IsOpen() const
{
    return port->handle.IsOpen();
}

LineHandle CSerialLink::Handle() const
{
    return port->handle.Get();
}

LineHandle CSerialLink::Arrival() const
{
    return port->handle.Get();
}

std::optional<LineSettings> CSerialLink::Settings() const
{
    if (!port->handle.IsOpen())
        return std::nullopt;
    return SettingsOf(port->dcb);
}

std::optional<bool> CSerialLink::OpenedAgain(bool exact)
{
    const bool quiet = opensFound == OpensFound::Quiet;
    opensFound = OpensFound::Unknown;
    if (quiet && !exact && port->opens.Watching())
        return false;
    return port->opens.OpenedSinceAsked();
}

LineHandle CSerialLink::OpensArrival() const
{
    return port->opens.Descriptor();
}

bool WaitUntilSent(LineHandle line)
{
    return tcdrain(line) == 0;
}

int BytesUnsent(LineHandle line)
{
    int unsent = 0;
    return ioctl(line, TIOCOUTQ, &unsent) == 0 ? unsent : -1;
}
