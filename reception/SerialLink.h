#pragma once

#include "LineHandle.h"
#include "LineSettings.h"
#include "PortName.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Where opening a port stopped, and why.
enum class PortOpenStep { Opening, Configuring };
struct PortOpenFailure {
    // Where the name Open was given (COM1..COM4, or a device path) led.
    PortRoute route = {};
    PortOpenStep step = PortOpenStep::Opening;
    // The failed call's error as the system numbers it (errno, or Windows'
    // last error); on POSIX systems EBUSY when another program has the port
    // open, and the route's error when the port map could not say what to
    // open.
    int error = 0;
};

// A receiver must have the port alone, or another program reading it would
// take its bytes; a sender's bytes leave whoever else reads.
enum class PortUse { Receive, Send };

// The one serial port of a reception. Each system's own calls stay in its
// own file behind this one (reception/posix/, reception/win32/).
class CSerialLink {
public:
    CSerialLink();
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;
    ~CSerialLink();

    // Opens the port (closing any the link still holds), holds it alone and
    // sets it up. On a failed system call, OpenFailure() has its error.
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

    bool IsOpen() const;
    // The open port, for the sender's writes and for looking at who holds
    // it; -1 (on Windows INVALID_HANDLE_VALUE) when closed.
    LineHandle Handle() const;
    // What to wait on for the line's news: ready when bytes have arrived or
    // the line has gone. The port itself on POSIX systems; on Windows the
    // event of the one-byte read ReadWaiting leaves pending. As Handle() when
    // closed.
    LineHandle Arrival() const;
    // The port's settings as last read back from it; empty when closed.
    std::optional<LineSettings> Settings() const;

    // Whether the port's node has been opened again since the last call (a
    // program that may take the reception's bytes), watched from before
    // Open looked for other holders; empty when the link cannot tell. After
    // a wait that found OpensArrival() quiet, an open that came since is
    // left to the next call (it ends the next wait at once), unless `exact`.
    std::optional<bool> OpenedAgain(bool exact = false);
    // What a wait may watch, beside Arrival(), for the port's node opened
    // again: ready while such an open is untold. -1 (on Windows
    // INVALID_HANDLE_VALUE) when the link cannot tell.
    LineHandle OpensArrival() const;
    // What a wait on OpensArrival() found, so that the next OpenedAgain
    // need not ask the system when it was quiet.
    void OpensWaited(bool ready) { opensFound = ready ? OpensFound::Ready : OpensFound::Quiet; }
    // The last wait found an untold open: OpenedAgain is due at once.
    bool OpensWaiting() const { return opensFound == OpensFound::Ready; }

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
    // What the system needs of the open port: its handle, the settings as
    // found and as set, and how it was held.
    struct Port;

    // Records a failed open at `step`, with the system's last error.
    bool Failed(PortOpenStep step);
    bool Configure(uint32_t baudRate, const std::string& interfaceName);
    bool NoOtherHolders();

    enum class OpensFound { Unknown, Quiet, Ready };

    std::unique_ptr<Port> port;
    OpensFound opensFound = OpensFound::Unknown;
    bool gone = false;
    PortOpenFailure openFailure;
    std::chrono::nanoseconds holdersLookTime{0};
};

// Blocks until every byte written to the port has left it.
bool WaitUntilSent(LineHandle line);
// The bytes written to the port that its driver still holds; -1 on a failure,
// with the system's error.
int BytesUnsent(LineHandle line);
