#pragma once

#include "ReceptionResult.h"
#include "SerialLink.h"
#include "StopSignals.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The sender's end of the line: a serial port, or (on Linux) the master of a
// new pseudo-terminal whose slave the receiver opens. Every wait wakes at
// once on a stop signal and ends the sending.
class SendingLine {
public:
    enum class Outcome { Done, Stopped, ReceiverLeft, Failed };

    explicit SendingLine(StopSignals& signals);
    SendingLine(const SendingLine&) = delete;
    SendingLine& operator=(const SendingLine&) = delete;
    ~SendingLine();

    // False with the reason in PortFailure(). A port that fails is closed
    // again, with its settings as they were.
    bool OpenPort(const std::string& portName, uint32_t speed, const std::string& interfaceName);
    const ReceptionFailure& PortFailure() const { return portFailure; }
    // Where the port's name led.
    const PortRoute& Route() const { return port.Route(); }
    // The system's error of the last failure (errno, or Windows' last error).
    int Error() const { return error; }

    // Writes every byte, waiting for room in the line's queue.
    Outcome Write(const unsigned char* bytes, size_t count);
    // Until every written byte has left the port.
    Outcome Drain();

    // A virtual line, Linux's own (posix/SendingLine.cpp).
    bool OpenVirtual();
    const std::string& SlavePath() const;
    // Virtual line: until a receiver opens the slave (Done) or a stop.
    Outcome WaitForReceiver();
    // Virtual line: until the receiver has closed the slave (Done) or a stop.
    // Closing the master earlier would drop the bytes the receiver has not
    // read yet.
    Outcome WaitForReceiverToClose();
    // Virtual line, once the receiver has closed it: the bytes it left
    // unread, taken out of the line; -1 with the reason in Error().
    int64_t TakeUnread();

private:
    // What a virtual line holds: the pseudo-terminal's master and the
    // slave's path.
    struct VirtualEnd;

    bool ReceiverAbsent() const;
    // Why sending must end before the next write: a stop, or a virtual
    // line's receiver gone; Done when nothing stands in the way.
    Outcome Interruption() const;
    // Whether a stop signal has come, waiting up to `milliseconds` for one.
    // Once one has, every later look finds it too.
    bool StopRequested(int milliseconds = 0) const;

    StopSignals& signals;
    mutable int stopSignal = 0;
    CSerialLink port;
    std::unique_ptr<VirtualEnd> virtualEnd;
    int error = 0;
    ReceptionFailure portFailure;
};
