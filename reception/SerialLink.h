#pragma once

#include "FileDescriptor.h"
#include "NodeOpenWatch.h"
#include "PortName.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <termios.h>

// The new line settings for a reception: the old record with the line speed
// and RTS handling changed, made raw, and every framing setting kept.
// Empty when the speed is not one a serial port offers.
std::optional<termios> ConfigureLine(const termios& old, uint32_t baudRate,
                                     const std::string& interfaceName);
// Whether the settings read back after a change hold what the change asked
// for: tcsetattr succeeds as soon as any one part of a change took.
bool SettingsTook(const termios& wanted, const termios& actual);

// Where opening a port stopped, and why.
enum class PortOpenStep { Opening, Configuring };
struct PortOpenFailure {
    // Where the name Open was given (COM1..COM4, or a device path) led.
    PortRoute route = {};
    PortOpenStep step = PortOpenStep::Opening;
    // The failed call's errno; EBUSY when another program has the port open;
    // the route's error when the port map could not say what to open.
    int error = 0;
};

// A receiver must have the port alone, or another program reading it would
// take its bytes; a sender's bytes leave whoever else reads.
enum class PortUse { Receive, Send };

// The one serial port of a reception. This file owns every termios and
// ioctl call of the program.
class CSerialLink {
public:
    CSerialLink() = default;
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;
    ~CSerialLink();

    // Opens the port (closing any the link still holds), holds it alone and
    // sets it up. On a failed system call, errno is left as that call set it.
    // A failure leaves the port's settings as they were, and may leave the
    // port open, unconfigured, until Close. To receive, a port that another
    // process has open (where the system lets us see it) is refused before
    // its settings are touched.
    // The settings the port had are kept, and Close puts them back, as a
    // terminal program does: the port may be the console, or shared with a
    // program that expects its own settings.
    bool Open(const std::string& portName, uint32_t baudRate, const std::string& interfaceName,
              PortUse use = PortUse::Receive);
    // Reads up to `count` bytes that have arrived, without waiting: 0 when
    // none has, and then Gone() tells whether any ever will. Asking first
    // how many wait would cost a call per read.
    size_t ReadWaiting(unsigned char* buffer, size_t count);
    // Puts the port's settings back as Open found them, then lets it go. A
    // line that hung up or went away takes no settings any more.
    void Close();

    bool IsOpen() const { return handle.IsOpen(); }
    // The open port, for waiting on it and for the sender simulator's
    // writes; -1 when closed.
    int Descriptor() const { return handle.Get(); }

    // Whether the port's node has been opened again since the last call (a
    // program that may take the reception's bytes), watched from before
    // Open looked for other holders; empty when the link cannot tell.
    std::optional<bool> OpenedAgain() { return opens.OpenedSinceAsked(); }

    // The processor time Open's look for other holders took (none on a
    // port that is no terminal).
    std::chrono::nanoseconds HoldersLookTime() const { return holdersLookTime; }

    // True once the port has gone away (adapter unplugged, the other end of a
    // pseudo-terminal closed): no byte can ever arrive again.
    bool Gone() const { return gone; }

    const PortOpenFailure& OpenFailure() const { return openFailure; }
    // Where the name the last Open was given led.
    const PortRoute& Route() const { return openFailure.route; }

private:
    bool Configure(uint32_t baudRate, const std::string& interfaceName);
    bool Failed(PortOpenStep step);
    bool NoOtherHolders();
    void PutFoundSettingsBack();

    // The port's settings as last read from it.
    termios dcb{};
    // As Open found them, once read.
    std::optional<termios> found;
    FileDescriptor handle;
    bool gone = false;
    bool madeExclusive = false;
    PortOpenFailure openFailure;
    NodeOpenWatch opens;
    std::chrono::nanoseconds holdersLookTime{0};
};

// Blocks until every byte written to the port has left it.
bool WaitUntilSent(int descriptor);
// The bytes written to the port that its driver still holds; -1 on a failure,
// with errno.
int BytesUnsent(int descriptor);
