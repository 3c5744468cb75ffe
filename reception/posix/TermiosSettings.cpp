#include "TermiosSettings.h"

#include "ReceptionSettings.h"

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

// What a raw line has off.
constexpr tcflag_t RawLocal = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t RawInput = ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP;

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
    return cfgetispeed(&actual) == cfgetispeed(&wanted)
        && cfgetospeed(&actual) == cfgetospeed(&wanted)
        && (actual.c_cflag & CRTSCTS) == (wanted.c_cflag & CRTSCTS)
        && (actual.c_lflag & RawLocal) == (wanted.c_lflag & RawLocal)
        && (actual.c_iflag & RawInput) == (wanted.c_iflag & RawInput)
        && (actual.c_oflag & OPOST) == (wanted.c_oflag & OPOST)
        && actual.c_cc[VMIN] == wanted.c_cc[VMIN] && actual.c_cc[VTIME] == wanted.c_cc[VTIME];
}

LineSettings SettingsOf(const termios& line)
{
    const speed_t speed = cfgetispeed(&line);
    LineSettings settings;
    for (uint32_t bitsPerSecond : LineSpeeds)
        if (SpeedConstant(bitsPerSecond) == speed)
            settings.bitsPerSecond = bitsPerSecond;
    settings.rtsHandshake = (line.c_cflag & CRTSCTS) != 0;
    settings.raw = (line.c_lflag & RawLocal) == 0 && (line.c_iflag & RawInput) == 0
        && (line.c_oflag & OPOST) == 0;
    return settings;
}
